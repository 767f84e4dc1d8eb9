#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/**
 * The single-byte text and value classes the ledger readers work with. Ownership and lists come
 * from the standard library: a value type where nothing is shared, std::shared_ptr where
 * something is, std::vector for every ordered list.
 */
namespace BaseStruct {

/** A value that can be hashed and compared with another of its class. */
template<class T>
concept BaseType = requires(const T &a, const T &b)
{
    {
        a.Hash()
        } -> std::same_as<uint32_t>;
    {
        a.Equals(b)
        } -> std::same_as<bool>;
};

/** An ordered list of values, in the order they were appended. */
template<class T>
using List = std::vector<T>;

/** Single-byte text as read from a file; bytes above 127 pass through unchanged. */
class String
{
public:
    String() = default;
    String(std::string_view bytes)
        : m_text(bytes)
    { }
    String(const char *bytes)
        : m_text(bytes)
    { }
    String(std::string bytes)
        : m_text(std::move(bytes))
    { }

    void Assign(std::string_view bytes) { m_text.assign(bytes); }
    void Append(std::string_view bytes) { m_text.append(bytes); }
    void AppendChar(char byte) { m_text.push_back(byte); }
    void Clear() { m_text.clear(); }

    size_t Length() const { return m_text.size(); }
    bool IsEmpty() const { return m_text.empty(); }
    std::string_view Bytes() const { return m_text; }
    const std::string &Str() const { return m_text; }

    /** Bytes [start, end); end is cut to the length, a start at or past it gives "". */
    String Substring(size_t start, size_t end) const;
    /** Lower-cases A-Z in place (the "C" locale's conversion) and returns the string. */
    String &ToLower();
    /** The text widened for display, through Windows-1252. */
    std::u16string WideText() const;

    static String Concat(std::string_view a, std::string_view b);

    /** 32-bit FNV-1a over the bytes, each byte sign-extended before it is mixed in. */
    uint32_t Hash() const;
    bool Equals(const String &other) const { return m_text == other.m_text; }
    friend bool operator==(const String &, const String &) = default;

private:
    std::string m_text;
};

/** An amount in ten-thousandths of the currency unit (1.00 is 10000). */
class Currency
{
public:
    Currency() = default;
    explicit Currency(int64_t value)
        : m_value(value)
    { }

    /**
     * Reads an amount as the packages write it: "$" and "," are dropped, any "(", ")" or "-"
     * makes it negative, the fraction is cut (not rounded) to cents, and text after the number
     * is ignored. Blank text gives 0. Returns false and keeps the value when there is no number
     * or the number does not fit.
     */
    bool Parse(std::string_view text);
    /** "$1,234.56", "-$0.00": whole units grouped by thousands and truncated cents. */
    String Format() const;
    /** As Format, with symbol in place of "$" ("\u00A31,234.56"). */
    std::u16string Format(std::u16string_view symbol) const;

    /** 64-bit arithmetic; false, with the value unchanged, when the result does not fit. */
    [[nodiscard]] bool Add(Currency other);
    [[nodiscard]] bool Subtract(Currency other);
    [[nodiscard]] bool Negate();

    bool IsZero() const { return m_value == 0; }
    void Set(int64_t value) { m_value = value; }
    int64_t Get() const { return m_value; }

    uint32_t Hash() const;
    bool Equals(const Currency &other) const { return m_value == other.m_value; }
    friend bool operator==(Currency, Currency) = default;

private:
    int64_t m_value = 0;
};

static_assert(BaseType<String> && BaseType<Currency>);

} // namespace BaseStruct

template<>
struct std::hash<BaseStruct::String>
{
    size_t operator()(const BaseStruct::String &s) const noexcept { return s.Hash(); }
};

template<>
struct std::hash<BaseStruct::Currency>
{
    size_t operator()(BaseStruct::Currency c) const noexcept { return c.Hash(); }
};
