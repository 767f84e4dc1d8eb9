/*
 * Plays the part of the frame in view tests by connecting the view's request signals to handlers
 * that edit the document directly. Each accepted request goes through one shared closing step that
 * counts it, recalculates and repaints. The handlers keep references to the view, the document and
 * the counter, so the document and the counter must stay alive for as long as the view can emit.
 */
#pragma once

#include "model/workbook.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"

#include <QObject>

#include <functional>

// Makes the edits a view asks for straight on its document, as the frame does through the
// document's edit transaction; counts them in edits and calls seen after each one.
inline void ActAsFrame(CFlowmereStdView &view, Storage::Document &document, int &edits,
                       std::function<void()> seen = {})
{
    // Copied into each connection together with seen, because the handlers outlive this call. The
    // model is recalculated before seen runs, so the callback reads up-to-date figures.
    const auto made = [&view, &document, &edits, seen](bool moved) {
        ++edits;
        document.root->MarkChanged();
        document.root->RecalculateChanges();
        if (moved)
            view.MoveMade();
        if (seen)
            seen();
        view.update();
    };
    QObject::connect(&view, &CFlowmereStdView::moveScenarioRequested, &view,
                     [&document, made](int from, int to) {
                         // Zero means the move was carried out. A refused move is not counted and
                         // causes no repaint.
                         if (document.root->MoveScenario(from, to) == 0)
                             made(true);
                     });
    QObject::connect(&view, &CFlowmereStdView::moveCompanyRequested, &view,
                     [&document, made](int from, int to) {
                         if (document.root->MoveCompany(from, to) == 0)
                             made(true);
                     });
    QObject::connect(&view, &CFlowmereStdView::moveItemRequested, &view,
                     [&document, made](int kind, int from, int to) {
                         if (document.root->MoveItem(kind, from, to) == 0)
                             made(true);
                     });
    QObject::connect(&view, &CFlowmereStdView::graphLineToggled, &view,
                     [&document, made](int entry) {
                         // Flips the stored flag, so two requests for one entry restore it and
                         // still count as two edits.
                         document.graphShown[size_t(entry)] = !document.graphShown[size_t(entry)];
                         made(false);
                     });
    QObject::connect(&view, &CFlowmereStdView::graphColourChosen, &view,
                     [&document, made](int entry, int colour) {
                         document.graphColour[size_t(entry)] = colour;
                         made(false);
                     });
    QObject::connect(&view, &CFlowmereStdView::offsetYearToggled, &view,
                     [&document, made](bool on) {
                         document.offsetYear = on ? 1 : 0;
                         made(false);
                     });
}
