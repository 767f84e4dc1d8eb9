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

// Length of the number at text[from] ("-12.5e3"), 0 when there is none. Locale-free, unlike
// strtod, because the program runs in the user's locale.
size_t NumberLength(const std::string &text, size_t from)
{
    auto digits = [&](size_t at) {
        size_t n = 0;
        while (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9')
            ++n;
        return n;
    };
    size_t at = from;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const size_t whole = digits(at);
    at += whole;
    size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = digits(at + 1);
        if (whole + fraction > 0)
            at += 1 + fraction;
    }
    if (whole + fraction == 0)
        return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t e = at + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        const size_t exponent = digits(e);
        if (exponent > 0)
            at = e + exponent;
    }
    return at - from;
}

double ToDouble(const std::string &text, size_t from, size_t length)
{
    bool negative = false;
    if (text[from] == '+' || text[from] == '-') {
        negative = text[from] == '-';
        ++from;
        --length;
    }
    double value = 0;
    const auto result = std::from_chars(text.data() + from, text.data() + from + length, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large becomes infinite (refused later), too small becomes 0.
        const bool tiny = text.find_first_of("123456789", from) == std::string::npos
            || text.find("e-", from) < from + length || text.find("E-", from) < from + length;
        value = tiny ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// A recursive-descent reader of + - * / ( ) and postfix %.
class Calculator
{
public:
    explicit Calculator(std::string text)
        : m_text(std::move(text))
    { }

    std::optional<double> Run()
    {
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == '=')
            ++m_at;
        const std::optional<double> value = Sum();
        Skip();
        if (!value || m_at != m_text.size() || !std::isfinite(*value))
            return std::nullopt;
        return value;
    }

private:
    void Skip()
    {
        while (m_at < m_text.size() && IsSpace(m_text[m_at]))
            ++m_at;
    }
    bool Take(char c)
    {
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    std::optional<double> Sum()
    {
        bool percent = false;
        std::optional<double> left = Product(percent);
        while (left) {
            int sign = 0;
            if (Take('+'))
                sign = 1;
            else if (Take('-'))
                sign = -1;
            else
                break;
            std::optional<double> right = Product(percent);
            if (!right)
                return std::nullopt;
            // "1200+5%" is 1200 and five percent of it, as on a calculator.
            *left += sign * (percent ? *left * *right : *right);
        }
        return left;
    }

    // percent says whether the product was a single percentage ("5%").
    std::optional<double> Product(bool &percent)
    {
        std::optional<double> left = Unary(percent);
        while (left) {
            char op = 0;
            if (Take('*'))
                op = '*';
            else if (Take('/'))
                op = '/';
            else
                break;
            bool ignored = false;
            const std::optional<double> right = Unary(ignored);
            if (!right || (op == '/' && *right == 0.0))
                return std::nullopt;
            *left = op == '*' ? *left * *right : *left / *right;
            percent = false;
        }
        return left;
    }

    std::optional<double> Unary(bool &percent)
    {
        if (Take('-')) {
            const std::optional<double> value = Unary(percent);
            return value ? std::optional<double>(-*value) : std::nullopt;
        }
        if (Take('+'))
            return Unary(percent);
        std::optional<double> value = Primary();
        percent = false;
        if (value && Take('%')) {
            *value /= 100.0;
            percent = true;
        }
        return value;
    }

    std::optional<double> Primary()
    {
        if (Take('(')) {
            const std::optional<double> value = Sum();
            if (!value || !Take(')'))
                return std::nullopt;
            return value;
        }
        Skip();
        if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
            return std::nullopt;
        const size_t length = NumberLength(m_text, m_at);
        if (length == 0)
            return std::nullopt;
        const double value = ToDouble(m_text, m_at, length);
        m_at += length;
        return value;
    }

    std::string m_text;
    size_t m_at = 0;
};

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
{
    SetBackgroundColour(m_background);
}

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
    std::string plain = Narrow(cleaned.left(250));
    size_t from = 0;
    while (from < plain.size() && (IsSpace(plain[from]) || plain[from] == '\n'))
        ++from;
    const size_t length = NumberLength(plain, from);
    return length == 0 ? 0.0 : ToDouble(plain, from, length);
}

std::optional<double> CNumberEdit::ParseNumber(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char(','));
    const std::string plain = Narrow(cleaned.trimmed());
    const size_t length = NumberLength(plain, 0);
    if (length == 0 || length != plain.size())
        return std::nullopt;
    return ToDouble(plain, 0, length);
}

std::optional<double> CNumberEdit::Evaluate(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char(',')).remove(QLatin1Char('$'));
    return Calculator(Narrow(cleaned)).Run();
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
    const std::optional<double> number =
        IsExpression(text()) ? Evaluate(text()) : ParseNumber(text());
    if (!number)
        return false;
    value = *number;
    return true;
}

std::optional<std::int64_t> CNumberEdit::ReadHundredths(const QString &text, bool expressions)
{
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
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Flowmere"), message, QMessageBox::Ok,
                    parent ? parent : this);
    box.exec();
    setFocus();
    selectAll();
}

bool CNumberEdit::Validate(QWidget *parent)
{
    std::int64_t ignored = 0;
    if (Value(ignored))
        return true;
    Complain(parent, QStringLiteral("Enter a number."));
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
             QStringLiteral("Enter a number between %1 and %2.")
                 .arg(QString::number(min, 'g', 15), QString::number(max, 'g', 15)));
    return false;
}

void CNumberEdit::SetBackgroundColour(const QColor &colour)
{
    m_background = colour;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colour);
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

void CNumberEdit::Reformat()
{
    if (!IsExpression(text())) {
        SetText(text());
        return;
    }
    if (const std::optional<double> value = Evaluate(text())) {
        SetNumber(*value);
        return;
    }
    // A calculation that does not work out stays for the user to mend. Told once the focus
    // change is over, so that the message box does not fight it.
    QTimer::singleShot(0, this, [this] {
        // Not while another message is up, such as the one a save gives for this field.
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != window())
            return;
        if (IsExpression(text()) && !Evaluate(text()) && !hasFocus() && isVisible())
            Complain(window(), QStringLiteral("Enter a number."));
    });
}

void CNumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A menu or another window taking the focus for a moment is not the user leaving the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        Reformat();
}
