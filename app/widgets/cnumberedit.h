#pragma once

#include <QColor>
#include <QLineEdit>

#include <cstdint>
#include <optional>

// The edit field for money and rates. It takes only the characters of a figure, shows what it
// holds as "1,234,567.50" once the user leaves it (or the program sets it), and reads back the
// figure without its thousands separators. Values are read and set in hundredths (cents, or
// hundredths of a percent).
class CNumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CNumberEdit(QWidget *parent = nullptr);

    // Shows value × 0.01, formatted.
    void SetValue(std::int64_t hundredths);
    // Shows the number, formatted.
    void SetNumber(double value);
    // Shows the text as the field shows what the user leaves in it: formatted.
    void SetText(const QString &text);
    // The same, so that setting the text through the field always formats it.
    void setText(const QString &text) { SetText(text); }

    // The shown figure in hundredths, floor(x × 100 + 0.5); false when the text is not a number
    // or the figure does not fit a 64-bit count of hundredths.
    bool Value(std::int64_t &hundredths) const;
    // The shown figure as a number; false when the text is not one.
    bool Number(double &value) const;

    // Checks that the field holds a number that fits a 64-bit count of hundredths; otherwise
    // tells the user "Enter a number.", puts the focus back on the field and returns false.
    bool Validate(QWidget *parent);
    // As above, and the number must lie within min..max ("Enter a number between %1 and %2.").
    bool Validate(QWidget *parent, double min, double max);

    void SetBackgroundColour(const QColor &colour);
    QColor BackgroundColour() const { return m_background; }

    // Lets the field take a simple calculation ("=1200*1.05", "1200+5%", "(300+450)/2"), worked
    // out when the user leaves the field. Off by default.
    void SetExpressionsAllowed(bool allowed) { m_expressions = allowed; }
    bool ExpressionsAllowed() const { return m_expressions; }

    // "%0.2f" with a "," every three digits left of the point.
    static QString Format(double value);
    static QString FormatHundredths(std::int64_t hundredths);
    // The longest leading numeric part of text once "," and "$" are gone (0 when there is none).
    static double LeadingNumber(const QString &text);
    // The whole text (without ",") as a number; nothing when any of it is not part of one.
    static std::optional<double> ParseNumber(const QString &text);
    // A calculation of + - * / ( ) and % on numbers, with an optional leading "="; nothing when
    // it is not one or does not give a finite result (see Calculator::Evaluate).
    static std::optional<double> Evaluate(const QString &text);
    // The figure of a text as the field reads it back, in hundredths: a calculation where
    // expressions are allowed, else a plain figure; nothing when it is neither or does not fit.
    static std::optional<std::int64_t> ReadHundredths(const QString &text, bool expressions);

Q_SIGNALS:
    // Up (-1) or Down (+1) was pressed: the dialog moves between months.
    void stepRequested(int direction);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool IsExpression(const QString &text) const { return IsExpression(text, m_expressions); }
    static bool IsExpression(const QString &text, bool expressions);
    static bool Mistyped(const QString &text);
    // Leaving the field keeps such a text and says so rather than store another figure.
    bool Refused(const QString &text) const;
    void Reformat();
    void Complain(QWidget *parent, const QString &message);

    // None: the palette's own field colour, so that a dark desktop stays readable.
    QColor m_background;
    bool m_expressions = false;
};
