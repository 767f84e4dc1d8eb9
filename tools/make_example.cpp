// Writes the example workbook: make_example OUT.cfs
#include "example.h"

#include "storage/datafile.h"

#include <cstdio>

// Exits with 2 on a wrong argument count, 1 when saving throws Storage::FileError, and 0 once the
// save has returned without an exception.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example OUT.cfs\n");
        return 2;
    }
    Storage::Document document = Tools::ExampleWorkbook();
    try {
        Storage::SaveDocumentFile(document, argv[1]);
    } catch (const Storage::FileError &e) {
        std::fprintf(stderr, "make_example: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
