#pragma once

#include <QStringList>
#include <QToolBar>

class QComboBox;

// The entries of the three lists, and how document settings find their entry.
namespace FontLists {
// Families sorted without regard to case, each name once.
QStringList FaceEntries(QStringList families);
const QStringList &SizeEntries();
const QStringList &ZoomEntries();

// The entry to select for text: an entry equal to it (ignoring case), otherwise the first one
// beginning with it, searched from the second entry and wrapping round to the first; current
// when none matches.
int FindEntry(const QStringList &entries, const QString &text, int current);

// The entry of a document's face: the entry equal to it (ignoring case); a face the system does
// not list (it may draw it with a look-alike) is added to entries in its sorted place. -1, and
// nothing added, for an empty face.
int FaceEntry(QStringList &entries, const QString &face);

QString SizeText(int tenths); // the text a size's entry begins with: whole points
QString ZoomText(int percent);
int SizeFromEntry(const QString &entry); // tenths of a point
int ZoomFromEntry(const QString &entry); // percent: the digits before "%"
} // namespace FontLists

// The Font toolbar: face, size and zoom lists. Only the user's choices are reported, so showing
// a document's settings never reads as an edit. The face list always shows the document's face.
class FontToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit FontToolBar(const QStringList &families, QWidget *parent = nullptr);

    void showDocumentSettings(const QString &face, int sizeTenths, int zoomPercent);
    // One zoom entry down or up, stopping at the ends, applied as if the user had chosen it.
    void stepZoom(bool up);

    QComboBox *faceList() const { return m_face; }
    QComboBox *sizeList() const { return m_size; }
    QComboBox *zoomList() const { return m_zoom; }

Q_SIGNALS:
    void faceChosen(const QString &face);
    void sizeChosen(int tenths);
    void zoomChosen(int percent);

private:
    // Shows face, adding it to the list when the system does not list it.
    void selectFace(const QString &face);

    QComboBox *m_face;
    QComboBox *m_size;
    QComboBox *m_zoom;
};
