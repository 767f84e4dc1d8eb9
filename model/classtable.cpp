#include "classtable.h"

#include "itempool.h"
#include "items.h"
#include "tax.h"
#include "workbook.h"

namespace Database {

namespace {

template<class T>
std::unique_ptr<Archive::ArchiveObject> Create()
{
    return std::make_unique<T>();
}

// A new year holds a bank account and the total lines, which the year's record then replaces:
// they come from the heap, where their room is used again, not from the pool's blocks.
template<>
std::unique_ptr<Archive::ArchiveObject> Create<CYear>()
{
    const Item::UnpooledItems heap;
    return std::make_unique<CYear>();
}

} // namespace

const Archive::ClassTable &ModelClassTable()
{
    static const Archive::ClassTable table = [] {
        Archive::ClassTable t;
        t.Register("CPERT", Create<CPERT>);
        t.Register("CTabView", Create<CTabView>);
        t.Register("CScenario", Create<CScenario>);
        t.Register("CCompany", Create<CCompany>);
        t.Register("CYear", Create<CYear>);
        t.Register("CBase", Create<CBase>);
        t.Register("CBaseItem", Create<Item::CBaseItem>);
        t.Register("CItem", Create<Item::CItem>);
        t.Register("CBank", Create<Item::CBank>);
        t.Register("CLoan", Create<Item::CLoan>);
        t.Register("CTaxSum", Create<Item::CTaxSum>);
        t.Register("CTaxSetup", Create<CTaxSetup>);
        t.Register("CTaxRate", Create<CTaxRate>);
        t.Register("CTaxSubRate", Create<CTaxSubRate>);
        t.Register("CNote", Create<Item::CNote>);
        t.Register("CNoteItem", Create<Item::CNoteItem>);
        t.Register("CDisplaySettings", Create<CDisplaySettings>);
        t.Register("CGraphSettings", Create<CGraphSettings>);
        t.Register("CMatchingList", Create<CMatchingList>);
        return t;
    }();
    return table;
}

} // namespace Database
