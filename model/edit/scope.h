#pragma once

#include <span>
#include <utility>
#include <vector>

namespace Database {
class CCompany;
}

namespace Edit {

/**
 * What an edit can have changed. The undo history stores again, and the recalculation computes
 * again, only what the scope names, so a narrower scope keeps edits of large workbooks instant;
 * a scope too narrow loses a change from both, so when in doubt say Everything.
 */
class Scope
{
public:
    enum class Kind {
        Everything, // any part of the workbook
        Presentation, // only how the figures are shown (font, zoom, margins, graph lines)
        Companies, // only the companies named, every one the edit can have altered
    };

    static Scope Everything() { return Scope(Kind::Everything, {}); }
    static Scope Presentation() { return Scope(Kind::Presentation, {}); }
    static Scope Companies(std::vector<const Database::CCompany *> companies)
    {
        return Scope(Kind::Companies, std::move(companies));
    }

    Kind kind() const { return m_kind; }
    /** The companies named; empty unless kind() is Companies. */
    std::span<const Database::CCompany *const> companies() const { return m_companies; }

private:
    Scope(Kind kind, std::vector<const Database::CCompany *> companies)
        : m_kind(kind)
        , m_companies(std::move(companies))
    { }

    Kind m_kind;
    std::vector<const Database::CCompany *> m_companies;
};

} // namespace Edit
