// Writes the survey fixture file the screenshot script opens.
#include <cstdio>

#include "support/view_fixture_folder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_survey_file <path.cd5>\n");
        return 2;
    }
    jx::test::WriteSurveyFile(argv[1]);
    return 0;
}
