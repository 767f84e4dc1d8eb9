#pragma once

#include "storage/newdocument.h"

#include <QDialog>

class QButtonGroup;

namespace Dialog {

// Asks which region a new workbook is for; the region decides its tax setup. There is only an
// OK button: closing the window keeps the region it opened with.
class CRegional_Settings_dlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int RegionCount = Storage::kRegionCount;

    explicit CRegional_Settings_dlg(int initialRegion, QWidget *parent = nullptr);

    int initialRegion() const { return m_initial; }
    int selectedRegion() const; // the checked button's region

    // Shows the dialog modally; the chosen region, or initialRegion when it was closed.
    static int choose(int initialRegion, QWidget *parent);

private:
    int m_initial;
    QButtonGroup *m_regions;
};

} // namespace Dialog
