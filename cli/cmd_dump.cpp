// dump: the whole document as one JSON document, keyed by the model's field names.
#include "commands.h"
#include "fileutil.h"
#include "json.h"

#include "model/items.h"
#include "model/workbook.h"

namespace Cli {

namespace {

using Item::MonthArray;

// Turns a loaded document into JSON in one walk from the top down: file settings, then the root,
// its tab views, scenarios, companies, years and items. Each method writes straight to one shared
// writer, so the order of calls is the order of the output, and a method closes the objects and
// arrays it opens before it returns. RunDump checks the command line, loads the file, recalculates
// unless told not to, and then starts the walk. A level held through pointers is dereferenced
// without a test, so the model must hold no null entries.
class Dumper
{
public:
    explicit Dumper(JsonWriter &json)
        : m_json(json)
    { }

    // The outer object has two members: "document" for the file-wide settings and "root" for the
    // whole model tree. document.root must be set before this is called.
    void Document(const Storage::Document &document)
    {
        m_json.BeginObject();
        m_json.Key("document").BeginObject();
        m_json.Key("fontName").String(document.fontName);
        m_json.Key("fontSize").Int(document.fontSize);
        m_json.Key("zoom").Int(document.zoom);
        m_json.Key("lastModified").Int(document.lastModified);
        Array("graphShown", document.graphShown);
        Array("graphColour", document.graphColour);
        m_json.Key("offsetYear").Int(document.offsetYear);
        m_json.EndObject();
        // Root writes its own key as well as its object, so no Key call belongs here; a second one
        // would leave a key without a value.
        Root(*document.root);
        m_json.EndObject();
    }

private:
    // Writes a container as a JSON array, picking the writer call from the element type at compile
    // time. Bools and UTF-16 strings keep their own JSON types, and the rest is cast to a 64-bit
    // integer, so a floating-point element would lose its fraction: 2.5 would come out as 2. An
    // empty container gives an empty array.
    template<class Container>
    void Values(const Container &values)
    {
        m_json.BeginArray();
        for (const auto &v : values) {
            // The loop variable is a const reference, so decltype gives const bool & and not bool;
            // without decay_t the test would fail and flags would be written as 0 or 1. The
            // branches must be if constexpr because the integer cast does not compile for a
            // string.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>)
                m_json.Bool(v);
            else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::u16string>)
                m_json.String(v);
            else
                m_json.Int(int64_t(v));
        }
        m_json.EndArray();
    }
    // For an array that is a member of an open object. Arrays nested directly in another array
    // have no key and go through Values instead.
    template<class Container>
    void Array(const char *key, const Container &values)
    {
        m_json.Key(key);
        Values(values);
    }

    // Adds the common fields to an object the caller has already opened, so they sit beside the
    // type's own fields and not in a nested object. Tax setups do not use it: they write name and
    // hidden themselves, without printMark.
    void Base(const Database::CBase &object)
    {
        m_json.Key("name").String(object.name);
        m_json.Key("hidden").Bool(object.hidden);
        m_json.Key("printMark").Int(object.printMark);
    }

    void Root(const Database::CPERT &root)
    {
        m_json.Key("root").BeginObject();
        Base(root);
        m_json.Key("showBrackets").Int(root.showBrackets);
        m_json.Key("showCents").Int(root.showCents);
        m_json.Key("showPercentage").Int(root.showPercentage);
        m_json.Key("marginTop").Int(root.marginTop);
        m_json.Key("marginLeft").Int(root.marginLeft);
        m_json.Key("marginBottom").Int(root.marginBottom);
        m_json.Key("marginRight").Int(root.marginRight);
        m_json.Key("viewMode").Int(root.viewMode);
        m_json.Key("tabViews").BeginArray();
        for (const auto &tab : root.tabViews) {
            m_json.BeginObject();
            Base(*tab);
            m_json.Key("taxMode").Int(tab->taxMode);
            m_json.Key("scenarios").BeginArray();
            for (const auto &scenario : tab->scenarios)
                Scenario(*scenario);
            // The first call closes the scenarios array and the second the tab view's object. The
            // order matters, since the innermost opening has to be closed first.
            m_json.EndArray().EndObject();
        }
        m_json.EndArray().EndObject();
    }

    // Scenario, Company, Year and ItemObject write objects without a key, because each result is
    // an element of an array its caller has opened.
    void Scenario(const Database::CScenario &scenario)
    {
        m_json.BeginObject();
        Base(scenario);
        m_json.Key("weighting").Int(scenario.weighting);
        m_json.Key("companies").BeginArray();
        for (const auto &company : scenario.companies)
            Company(*company);
        m_json.EndArray().EndObject();
    }

    void Company(const Database::CCompany &company)
    {
        m_json.BeginObject();
        Base(company);
        // The share is the one number written with Double; the other numbers in the dump go
        // through Int.
        m_json.Key("share").Double(company.share);
        m_json.Key("importPath").String(company.importPath);
        m_json.Key("importPackage").String(company.importPackage);
        m_json.Key("importTaxInclusive").Bool(company.importTaxInclusive);
        m_json.Key("matchings").BeginArray();
        // The model keeps this list inside an object of the same name. The dump drops that extra
        // level, so "matchings" is directly the array of entries.
        for (const auto &m : company.matchings.matchings) {
            m_json.BeginObject();
            m_json.Key("ledgerName").String(m.ledgerName);
            m_json.Key("itemName").String(m.itemName);
            m_json.Key("kind").Int(m.kind);
            m_json.Key("index").Int(m.index);
            m_json.Key("part").Int(m.part);
            m_json.EndObject();
        }
        m_json.EndArray();
        m_json.Key("taxSetups").BeginArray();
        // Three levels are nested here: a setup holds rates and a rate holds subRates. A setup
        // with two rates of one sub-rate each gives a "rates" array of two objects, each with a
        // one-element "subRates" array.
        for (const auto &setup : company.taxSetups) {
            m_json.BeginObject();
            m_json.Key("name").String(setup->name);
            m_json.Key("hidden").Bool(setup->hidden);
            m_json.Key("periodStart").Int(setup->periodStart);
            m_json.Key("periodLength").Int(setup->periodLength);
            m_json.Key("paymentDelay").Int(setup->paymentDelay);
            m_json.Key("compound").Bool(setup->compound);
            m_json.Key("rates").BeginArray();
            for (const auto &rate : setup->rates) {
                m_json.BeginObject();
                m_json.Key("code").String(rate->code);
                m_json.Key("subRates").BeginArray();
                for (const auto &sub : rate->subRates) {
                    m_json.BeginObject();
                    m_json.Key("fromYear").Int(sub->fromYear);
                    m_json.Key("fromMonth").Int(sub->fromMonth);
                    m_json.Key("rate").Int(sub->rate);
                    m_json.EndObject();
                }
                m_json.EndArray().EndObject();
            }
            m_json.EndArray().EndObject();
        }
        m_json.EndArray();
        m_json.Key("years").BeginArray();
        for (const auto &year : company.years)
            Year(*year);
        m_json.EndArray().EndObject();
    }

    void Year(const Database::CYear &year)
    {
        m_json.BeginObject();
        Base(year);
        m_json.Key("yearNumber").Int(year.yearNumber);
        m_json.Key("startMonth").Int(year.startMonth);
        m_json.Key("monthCount").Int(year.monthCount);
        m_json.Key("incomeExpected").Int(year.incomeExpected);
        m_json.Key("incomeActual").Int(year.incomeActual);
        Array("sectionState", year.sectionState);
        Array("subtotalLabel", year.subtotalLabel);
        Array("subtotalValue", year.subtotalValue);
        Array("subtotalAddTax", year.subtotalAddTax);
        const auto &d = year.displaySettings;
        m_json.Key("displaySettings").BeginObject();
        m_json.Key("taxExclusive").Bool(d.taxExclusive);
        m_json.Key("yearBrackets").Bool(d.yearBrackets);
        m_json.Key("yearCents").Bool(d.yearCents);
        m_json.Key("allMonths").Bool(d.allMonths);
        Array("actualFlag", d.actualFlag);
        Array("forecastFlag", d.forecastFlag);
        Array("monthFlag3", d.monthFlag3);
        Array("extraFlags", d.extraFlags);
        m_json.EndObject();
        m_json.Key("graphs").BeginArray();
        for (const auto &graph : year.graphs) {
            m_json.BeginObject();
            Base(*graph);
            // monthFlags is one level deeper than lineFlags and lineValues: sets hold lines, and
            // lines hold the values. Two sets of three lines give an outer array of two arrays,
            // each holding three arrays of values, while lineFlags gives one array of values for
            // each set.
            m_json.Key("monthFlags").BeginArray();
            for (const auto &set : graph->monthFlags) {
                m_json.BeginArray();
                for (const auto &line : set)
                    Values(line);
                m_json.EndArray();
            }
            m_json.EndArray();
            m_json.Key("lineFlags").BeginArray();
            for (const auto &set : graph->lineFlags)
                Values(set);
            m_json.EndArray();
            m_json.Key("lineValues").BeginArray();
            for (const auto &set : graph->lineValues)
                Values(set);
            m_json.EndArray();
            m_json.EndObject();
        }
        m_json.EndArray();
        m_json.Key("items").BeginArray();
        // The outer array carries no labels, so a list is known only by its position. An empty
        // list is still written as an empty array, which keeps the positions of the lists after
        // it.
        for (const auto &list : year.items) {
            m_json.BeginArray();
            for (const auto &item : list)
                ItemObject(*item);
            m_json.EndArray();
        }
        m_json.EndArray().EndObject();
    }

    // Writes the class name, the common fields and noteCount for any item, then the fields of its
    // concrete type. An item that matches none of the casts below still gives a valid object with
    // just the common part.
    void ItemObject(const Item::CBaseItem &item)
    {
        m_json.BeginObject();
        m_json.Key("class").String(item.ClassName());
        Base(item);
        m_json.Key("noteCount").Int(item.noteCount);
        // The first cast that succeeds decides the fields. dynamic_cast also accepts derived
        // classes, so a new class derived from one tested here must be tested before its base, or
        // its own fields will be left out.
        if (const auto *i = dynamic_cast<const Item::CItem *>(&item)) {
            m_json.Key("sign").Int(i->sign);
            Array("expected", i->expected);
            Array("actual", i->actual);
            Array("percentage", i->percentage);
            Array("basis", i->basis);
            Array("taxRateIndex", i->taxRateIndex);
        } else if (const auto *b = dynamic_cast<const Item::CBank *>(&item)) {
            m_json.Key("openingActual").Int(b->openingActual);
            m_json.Key("openingExpected").Int(b->openingExpected);
            Array("actualCreditInterest", b->actualCreditInterest);
            Array("actualDebitInterest", b->actualDebitInterest);
            Array("actualAdjustment", b->actualAdjustment);
            Array("actualOverdraftLimit", b->actualOverdraftLimit);
            Array("expectedAdjustment", b->expectedAdjustment);
            Array("overdraftLimit", b->overdraftLimit);
            Array("overdraftRate", b->overdraftRate);
            Array("excessRate", b->excessRate);
            Array("creditRate", b->creditRate);
            Array("expectedOpening", b->expectedOpening);
            Array("actualOpening", b->actualOpening);
            Array("expectedCreditInterest", b->expectedCreditInterest);
            Array("expectedDebitInterest", b->expectedDebitInterest);
            Array("reconcile", b->reconcile);
            m_json.Key("noCreditInterest").Bool(b->noCreditInterest);
            m_json.Key("noDebitInterest").Bool(b->noDebitInterest);
            m_json.Key("bankFlag3").Bool(b->bankFlag3);
        } else if (const auto *l = dynamic_cast<const Item::CLoan *>(&item)) {
            m_json.Key("sign").Int(l->sign);
            m_json.Key("openingExpected").Int(l->openingExpected);
            m_json.Key("openingActual").Int(l->openingActual);
            Array("expectedAdvance", l->expectedAdvance);
            Array("interestRate", l->interestRate);
            Array("expectedPayment", l->expectedPayment);
            Array("expectedAdjustment", l->expectedAdjustment);
            Array("actualAdvance", l->actualAdvance);
            Array("actualInterest", l->actualInterest);
            Array("actualPayment", l->actualPayment);
            Array("actualAdjustment", l->actualAdjustment);
            Array("expectedOpeningMonth", l->expectedOpeningMonth);
            Array("actualOpeningMonth", l->actualOpeningMonth);
            Array("expectedInterest", l->expectedInterest);
            Array("expectedInterestPaid", l->expectedInterestPaid);
            Array("actualInterestPaid", l->actualInterestPaid);
            Array("expectedPrincipalPaid", l->expectedPrincipalPaid);
            Array("actualPrincipalPaid", l->actualPrincipalPaid);
            Array("reconcile", l->reconcile);
            m_json.Key("displayState").Int(l->displayState);
        } else if (const auto *t = dynamic_cast<const Item::CTaxSum *>(&item)) {
            Array("expectedOnSales", t->expectedOnSales);
            Array("expectedOnExpenses", t->expectedOnExpenses);
            Array("expectedPayments", t->expectedPayments);
            Array("expectedRefunds", t->expectedRefunds);
            Array("expectedAdjustments", t->expectedAdjustments);
            Array("actualOnSales", t->actualOnSales);
            Array("actualOnExpenses", t->actualOnExpenses);
            Array("actualPayments", t->actualPayments);
            Array("actualRefunds", t->actualRefunds);
            Array("actualAdjustments", t->actualAdjustments);
            Array("useActual", t->useActual);
            m_json.Key("displayState").Int(t->displayState);
        } else if (const auto *n = dynamic_cast<const Item::CNote *>(&item)) {
            m_json.Key("noteText").String(n->noteText);
            m_json.Key("references").BeginArray();
            for (const auto &r : n->references) {
                m_json.BeginObject();
                m_json.Key("refKind").Int(r->refKind);
                m_json.Key("refIndex").Int(r->refIndex);
                m_json.EndObject();
            }
            m_json.EndArray();
        }
        m_json.EndObject();
    }

    // Held by reference, so the writer must outlive the Dumper.
    JsonWriter &m_json;
};

} // namespace

// Prints one data file as JSON on io.out. The argument count is checked before loading, so a wrong
// command line fails without opening the file.
int RunDump(const std::vector<std::string> &args, Streams io)
{
    const auto line = CommandLine::Parse(args, {}, {"--no-recalc"});
    if (line.Positional().size() != 1)
        throw UsageError("dump takes one data file");
    Storage::Document document = LoadOrFail(line.Positional()[0], io.err);
    // Declared after document, so it is destroyed first, while the document it was built from
    // still exists.
    const WorkbookLeftAtExit leave(document);
    // Recalculation changes only the document in memory, as there is no save step here. With
    // --no-recalc the dump shows the figures as they were loaded.
    if (!line.Has("--no-recalc"))
        document.root->Recalculate();
    JsonWriter json(io.out);
    Dumper(json).Document(document);
    // Ends the output with a newline, written to the stream directly because it lies outside the
    // JSON value.
    io.out << '\n';
    return ExitOk;
}

} // namespace Cli
