#pragma once

#include "app/documentinterface.h"

// Stands in for the workbook document until data files can be read and written: it remembers
// the settings the frame edits and never writes a file, so no user's file can be damaged.
class PlaceholderDocument : public DocumentInterface
{
public:
    QString title() const override;
    QString path() const override { return m_path; }
    bool isModified() const override { return m_modified; }
    void setModified(bool modified) override { m_modified = modified; }

    std::optional<DocumentError> newDocument(int region) override;
    std::optional<DocumentError> open(const QString &path) override;
    std::optional<DocumentError> save(const QString &path) override;
    std::optional<RestoredCopy> restoreCheck() override { return std::nullopt; }

    QString fontName() const override { return m_fontName; }
    void setFontName(const QString &name) override { m_fontName = name; }
    int fontSize() const override { return m_fontSize; }
    void setFontSize(int tenths) override { m_fontSize = tenths; }
    int zoom() const override { return m_zoom; }
    void setZoom(int percent) override { m_zoom = percent; }

    DisplayOptions displayOptions() const override { return m_options; }
    void setDisplayOptions(const DisplayOptions &options) override { m_options = options; }

    QString statementText() const override;

private:
    void resetFonts();

    QString m_path;
    bool m_modified = false;
    QString m_fontName = QStringLiteral("Times New Roman");
    int m_fontSize = 100;
    int m_zoom = 100;
    DisplayOptions m_options;
};
