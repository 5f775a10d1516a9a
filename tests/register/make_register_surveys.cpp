// Writes COUNT linear survey files into DIR for the register's concurrency test and benchmark:
// file n (from FIRST, default 0) holds, dated in YEAR (default 2025), RECORDS records of one meter (serial S<n>), spread over employees (EMPLOYEES, default 200), tools and days.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/survey_files.h"

int main(int argc, char** argv) {
    if (argc < 4 || argc > 7) {
        std::fprintf(stderr, "usage: make_register_surveys DIR COUNT RECORDS [FIRST [YEAR [EMPLOYEES]]]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int count = std::atoi(argv[2]), perFile = std::atoi(argv[3]);
    const int first = argc >= 5 ? std::atoi(argv[4]) : 0;
    const int year = argc >= 6 ? std::atoi(argv[5]) : 2025;
    const int employees = argc == 7 ? std::atoi(argv[6]) : 200;
    if (employees < 1) return std::fprintf(stderr, "make_register_surveys: EMPLOYEES must be at least 1\n"), 2;
    for (int n = first; n < first + count; ++n) {
        std::vector<jx::test::SurveyRecord> records;
        for (int r = 0; r < perFile; ++r) {
            jx::test::SurveyRecord s;
            const int k = n * perFile + r;
            s.type = k % 5 == 4 ? 2 : 1;
            s.employee = "Worker " + std::to_string(k % 997 % employees);
            s.tool = "Tool " + std::to_string(k % 37);
            s.record = "R" + std::to_string(r + 1);
            s.serial = "S" + std::to_string(n);
            const int dayOfYear = (n * 7 + r) % 360;
            s.year = year;
            s.month = dayOfYear / 30 + 1;
            s.day = dayOfYear % 28 + 1;
            s.hour = 6 + r % 12;
            s.minute = r % 60;
            s.x = 0.5 + (k % 13) * 0.3;
            s.y = 0.2 + (k % 7) * 0.2;
            s.z = 0.1 + (k % 11) * 0.25;
            s.expHours = k % 4;
            s.expMinutes = k % 60;
            s.vdv = s.type == 2 ? 3 + k % 5 : 0;
            records.push_back(s);
        }
        char name[32];
        std::snprintf(name, sizeof name, "/survey_%05d.cd5", n);
        jx::test::WriteSurvey(dir + name, records);
    }
    return 0;
}
