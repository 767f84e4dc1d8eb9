/*
 * Builds the toolbar's three combo boxes and translates between their entries and document
 * settings. The FontLists functions work on plain strings, so the rules for sorting, matching and
 * converting stay apart from the widgets. A user's choice goes from a list's activated signal
 * through a conversion to faceChosen, sizeChosen or zoomChosen. Document settings come the other
 * way through showDocumentSettings, which selects entries without emitting those signals.
 */
#include "app/frame/fonttoolbar.h"

#include "app/frame/commands.h"

#include <QComboBox>

#include <algorithm>

namespace FontLists {

namespace {

// Equal names must end up side by side, so ties of the case-blind order fall back to the exact
// one.
bool FaceBefore(const QString &a, const QString &b)
{
    // "arial" and "Arial" compare as 0 here, and the exact comparison then puts "Arial" first.
    const int blind = a.compare(b, Qt::CaseInsensitive);
    return blind != 0 ? blind < 0 : a < b;
}

} // namespace

// Removes exact duplicates only; names that differ in case both stay.
QStringList FaceEntries(QStringList families)
{
    std::sort(families.begin(), families.end(), FaceBefore);
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

int FaceEntry(QStringList &entries, const QString &face)
{
    if (face.isEmpty())
        return -1;
    // A scan and not a binary search, because FaceBefore tells cases apart and this match must
    // not: "arial" finds "Arial".
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].compare(face, Qt::CaseInsensitive) == 0)
            return i;
    }
    // Needs entries sorted by FaceBefore, as FaceEntries leaves them; inserting at the lower bound
    // keeps that order for the next call.
    const auto at = std::lower_bound(entries.begin(), entries.end(), face, FaceBefore);
    const int index = int(at - entries.begin());
    entries.insert(index, face);
    return index;
}

const QStringList &SizeEntries()
{
    static const QStringList entries{QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10"),
                                     QStringLiteral("12")};
    return entries;
}

const QStringList &ZoomEntries()
{
    // Built once, at the first call: eleven entries from "50%" to "150%". The last "%" of the
    // pattern has no digit after it, so arg leaves it in place.
    static const QStringList entries = [] {
        QStringList zooms;
        for (int percent = 50; percent <= 150; percent += 10)
            zooms << QStringLiteral("%1%").arg(percent);
        return zooms;
    }();
    return entries;
}

int FindEntry(const QStringList &entries, const QString &text, int current)
{
    // A face that is the exact name of the first entry would otherwise select a longer name
    // that begins with it ("Arial" selecting "Arial Black").
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    const int count = int(entries.size());
    // With four entries the order is 1, 2, 3, 0. An empty list skips the loop, so the remainder is
    // never taken by zero.
    for (int k = 0; k < count; ++k) {
        const int i = (k + 1) % count;
        if (entries[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return current;
}

// Integer division drops the tenths: 100 gives "10", and so does 105.
QString SizeText(int tenths)
{
    return QString::number(tenths / 10);
}

QString ZoomText(int percent)
{
    return QString::number(percent);
}

int SizeFromEntry(const QString &entry)
{
    return entry.toInt() * 10;
}

int ZoomFromEntry(const QString &entry)
{
    // For "100%" the sign is at index 3, leaving "100". Without a sign indexOf gives -1, and left
    // then returns the whole string.
    return entry.left(entry.indexOf(QLatin1Char('%'))).toInt();
}

} // namespace FontLists

namespace {

QComboBox *MakeList(QToolBar *bar, const QStringList &entries, int width,
                    const Command::Texts &texts)
{
    auto *list = new QComboBox(bar);
    list->addItems(entries);
    list->setFixedWidth(width);
    // The drop-down part is about 200 pixels high.
    list->setMaxVisibleItems(std::max(1, 200 / (list->fontMetrics().height() + 4)));
    // The Tab key passes the lists by; they take the keyboard when clicked.
    list->setFocusPolicy(Qt::ClickFocus);
    ApplyPrompt(list, texts);
    bar->addWidget(list);
    return list;
}

} // namespace

FontToolBar::FontToolBar(const QStringList &families, QWidget *parent)
    : QToolBar(parent)
{
    // QMainWindow's saveState and restoreState recognise a toolbar by its object name, so a new
    // name would not match a saved layout.
    setObjectName(QStringLiteral("FontToolBar"));
    setWindowTitle(QStringLiteral("Font Toolbar"));
    m_face = MakeList(this, FontLists::FaceEntries(families), 150, Command::FontList);
    m_size = MakeList(this, FontLists::SizeEntries(), 50, Command::FontSizeList);
    m_zoom = MakeList(this, FontLists::ZoomEntries(), 65, Command::ZoomList);
    selectFace(QStringLiteral("Times New Roman"));
    m_size->setCurrentIndex(m_size->findText(QStringLiteral("10")));
    m_zoom->setCurrentIndex(m_zoom->findText(QStringLiteral("100%")));

    // QComboBox emits activated for a choice by the user but not for setCurrentIndex, which is why
    // the code can select entries without reporting them.
    connect(m_face, &QComboBox::activated, this,
            [this](int index) { Q_EMIT faceChosen(m_face->itemText(index)); });
    connect(m_size, &QComboBox::activated, this, [this](int index) {
        Q_EMIT sizeChosen(FontLists::SizeFromEntry(m_size->itemText(index)));
    });
    connect(m_zoom, &QComboBox::activated, this, [this](int index) {
        Q_EMIT zoomChosen(FontLists::ZoomFromEntry(m_zoom->itemText(index)));
    });
}

void FontToolBar::showDocumentSettings(const QString &face, int sizeTenths, int zoomPercent)
{
    const auto select = [](QComboBox *list, const QString &text) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        list->setCurrentIndex(FontLists::FindEntry(entries, text, list->currentIndex()));
    };
    selectFace(face);
    select(m_size, FontLists::SizeText(sizeTenths));
    select(m_zoom, FontLists::ZoomText(zoomPercent));
}

void FontToolBar::selectFace(const QString &face)
{
    QStringList entries;
    for (int i = 0; i < m_face->count(); ++i)
        entries << m_face->itemText(i);
    // FaceEntry works on a copy of the list's texts. If the copy has grown, the face was new and
    // goes into the combo box at the same index; -1, for an empty face, clears the selection.
    const int index = FontLists::FaceEntry(entries, face);
    if (index >= 0 && m_face->count() < entries.size())
        m_face->insertItem(index, entries[index]);
    m_face->setCurrentIndex(index);
}

void FontToolBar::stepZoom(bool up)
{
    const int last = m_zoom->count() - 1;
    // From "100%" at index 5, up gives index 6. At either end the index stays and the same zoom is
    // emitted again.
    const int index = std::clamp(m_zoom->currentIndex() + (up ? 1 : -1), 0, last);
    m_zoom->setCurrentIndex(index);
    // Emitted by hand because setCurrentIndex does not cause activated.
    Q_EMIT zoomChosen(FontLists::ZoomFromEntry(m_zoom->itemText(index)));
}
