// Writes the data file of the report runs (report_pdf_check.py).
#include <cstdio>

#include "support/report_fixture_folder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_report_file <path.cd5>\n");
        return 2;
    }
    jx::test::WriteReportFile(argv[1]);
    return 0;
}
