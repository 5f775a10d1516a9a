// Writes the fixture files the screenshot script opens: the survey, or with "history" the
// foundry survey with time histories, a location and octave snapshots.
#include <cstdio>
#include <cstring>

#include "support/history_fixture_folder.h"
#include "support/view_fixture_folder.h"

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::strcmp(argv[2], "history") == 0)) {
        std::fprintf(stderr, "usage: make_survey_file <path.cd5> [history]\n");
        return 2;
    }
    if (argc == 3)
        jx::test::WriteHistoryFile(argv[1]);
    else
        jx::test::WriteSurveyFile(argv[1]);
    return 0;
}
