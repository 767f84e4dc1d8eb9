#include "app/widgets/cnumberedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPalette>
#include <QRegularExpression>
#include <QTimer>

#include <charconv>
#include <cmath>
#include <string>

#include "app/widgets/messages.h"
#include "model/calculator.h"

namespace {

// The characters a user may type; others beep (clipboard shortcuts pass while Ctrl is held).
bool Allowed(QChar c)
{
    return c.isDigit() || c == QLatin1Char('$') || c == QLatin1Char('+') || c == QLatin1Char(',')
        || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QChar(0x08);
}

// And those a calculation needs besides.
bool AllowedInExpression(QChar c)
{
    return Allowed(c) || QStringLiteral("=*/()% ").contains(c);
}

// A text is read as Latin-1 at most: anything else is not part of a number anyway.
std::string Narrow(const QString &text)
{
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar c : text)
        out += c.unicode() < 128 ? char(c.unicode()) : '?';
    return out;
}

// The thousands separators of the shown form, put into "-1234567.50".
QString Group(const std::string &plain)
{
    const size_t start = !plain.empty() && plain[0] == '-' ? 1 : 0;
    size_t point = plain.find('.');
    if (point == std::string::npos)
        point = plain.size();
    std::string out = plain.substr(0, start);
    for (size_t i = start; i < point; ++i) {
        if (i > start && (point - i) % 3 == 0)
            out += ',';
        out += plain[i];
    }
    out += plain.substr(point);
    return QString::fromLatin1(out);
}

} // namespace

CNumberEdit::CNumberEdit(QWidget *parent)
    : QLineEdit(parent)
{ }

QString CNumberEdit::Format(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return Group(std::string(buffer, result.ptr));
}

QString CNumberEdit::FormatHundredths(std::int64_t hundredths)
{
    // Worked out on the integer so that no cent is lost beyond a double's precision.
    const bool negative = hundredths < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(hundredths) : std::uint64_t(hundredths);
    std::string plain = negative ? "-" : "";
    plain += std::to_string(magnitude / 100) + '.';
    const unsigned cents = unsigned(magnitude % 100);
    plain += char('0' + cents / 10);
    plain += char('0' + cents % 10);
    return Group(plain);
}

double CNumberEdit::LeadingNumber(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char(',')).remove(QLatin1Char('$'));
    return Calculator::LeadingNumber(Narrow(cleaned.left(250)));
}

std::optional<double> CNumberEdit::ParseNumber(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char(','));
    return Calculator::ParseNumber(Narrow(cleaned.trimmed()));
}

std::optional<double> CNumberEdit::Evaluate(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char(',')).remove(QLatin1Char('$'));
    return Calculator::Evaluate(Narrow(cleaned));
}

void CNumberEdit::SetValue(std::int64_t hundredths)
{
    QLineEdit::setText(FormatHundredths(hundredths));
}

void CNumberEdit::SetNumber(double value)
{
    QLineEdit::setText(Format(value));
}

void CNumberEdit::SetText(const QString &text)
{
    QLineEdit::setText(Format(LeadingNumber(text)));
}

bool CNumberEdit::IsExpression(const QString &text, bool expressions)
{
    // Plain typing keeps the plain rule; a calculation shows itself by "=" or an operator that
    // a plain figure never holds.
    if (!expressions)
        return false;
    const QString trimmed = text.trimmed();
    // Compiled once: a paste reads hundreds of figures.
    static const QRegularExpression operators(QStringLiteral("[*/()%]"));
    return trimmed.startsWith(QLatin1Char('=')) || trimmed.contains(operators);
}

bool CNumberEdit::Number(double &value) const
{
    if (!IsExpression(text()) && Mistyped(text()))
        return false;
    const std::optional<double> number =
        IsExpression(text()) ? Evaluate(text()) : ParseNumber(text());
    if (!number)
        return false;
    value = *number;
    return true;
}

std::optional<std::int64_t> CNumberEdit::ReadHundredths(const QString &text, bool expressions)
{
    // Typed on the statement or pasted, a mistyped figure is refused as in the field.
    if (!IsExpression(text, expressions) && Mistyped(text))
        return std::nullopt;
    const std::optional<double> number =
        IsExpression(text, expressions) ? Evaluate(text) : ParseNumber(text);
    if (!number)
        return std::nullopt;
    const double scaled = std::floor(*number * 100.0 + 0.5);
    // 2^63 is exact as a double; anything at or beyond it would wrap.
    constexpr double limit = 9223372036854775808.0;
    if (!(scaled >= -limit && scaled < limit))
        return std::nullopt;
    return std::int64_t(scaled);
}

bool CNumberEdit::Value(std::int64_t &hundredths) const
{
    const std::optional<std::int64_t> value = ReadHundredths(text(), m_expressions);
    if (!value)
        return false;
    hundredths = *value;
    return true;
}

void CNumberEdit::Complain(QWidget *parent, const QString &message)
{
    Ui::ShowMessage(parent ? parent : this, QMessageBox::Warning, QStringLiteral("Flowmere"),
                    message);
    setFocus();
    selectAll();
}

bool CNumberEdit::Validate(QWidget *parent)
{
    std::int64_t ignored = 0;
    if (Value(ignored))
        return true;
    Complain(parent, tr("Enter a number."));
    return false;
}

bool CNumberEdit::Validate(QWidget *parent, double min, double max)
{
    if (!Validate(parent))
        return false;
    double number = 0;
    Number(number);
    if (number >= min && number <= max)
        return true;
    Complain(parent,
             tr("Enter a number between %1 and %2.")
                 .arg(QString::number(min, 'g', 15), QString::number(max, 'g', 15)));
    return false;
}

void CNumberEdit::SetBackgroundColour(const QColor &colour)
{
    m_background = colour;
    if (!colour.isValid()) {
        setPalette(QPalette());
        return;
    }
    // A chosen fill takes a text colour that reads on it.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Text, colour.lightness() < 128 ? Qt::white : Qt::black);
    setPalette(colours);
}

void CNumberEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // The dialog moves between months.
        event->ignore();
        Q_EMIT stepRequested(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    const QString typed = event->text();
    if (!control && !typed.isEmpty()) {
        for (QChar c : typed) {
            if (c.isPrint() && !(m_expressions ? AllowedInExpression(c) : Allowed(c))) {
                QApplication::beep();
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

bool CNumberEdit::Mistyped(const QString &text)
{
    // Two decimal points or doubled separators are a slip of the finger: reading the leading
    // number would quietly store another figure ("10.5.5" as 10.50, "12,,3..4" as 123.00).
    return text.count(QLatin1Char('.')) > 1 || text.contains(QLatin1String(",,"))
        || text.contains(QLatin1String(",.")) || text.contains(QLatin1String(".,"));
}

bool CNumberEdit::Refused(const QString &text) const
{
    return IsExpression(text) ? !Evaluate(text) : Mistyped(text);
}

void CNumberEdit::Reformat()
{
    if (!Refused(text())) {
        if (IsExpression(text()))
            SetNumber(*Evaluate(text()));
        else
            SetText(text());
        return;
    }
    // What cannot be read stays for the user to mend. Told once the focus change is over, so
    // that the message box does not fight it.
    QTimer::singleShot(0, this, [this] {
        // Not while another message is up, such as the one a save gives for this field.
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != window())
            return;
        if (Refused(text()) && !hasFocus() && isVisible())
            Complain(window(), tr("Enter a number."));
    });
}

void CNumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A menu or another window taking the focus for a moment is not the user leaving the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        Reformat();
}
