/*
 * Generates a survey whose numbers come from sine waves, so it needs no random source yet varies
 * like measured data. MakeHistoryFolder assembles two records in one group, three locations and
 * three octave snapshots; the record maker derives each record's totals from the samples it has
 * just generated, so the two agree. WriteHistoryFile builds that folder against a fresh DataFile
 * and passes both to the writer.
 */
#include "support/history_fixture_folder.h"

#include <cmath>

#include "files/data_file_io.h"

namespace jx::test {
namespace {

std::unique_ptr<MeasurementData> HistoryRecord(int n, int samples, int startHour) {
    auto m = std::make_unique<MeasurementData>();
    m->Number = n;
    m->iMeasurementType = 1;
    m->Include = "Y";
    m->Metric = 2;
    m->Instrument = "Solvane KT4400";
    m->SerialNumber = "40117";
    m->VersionNumber = "3.02";
    m->CalibrationDue = "14/09/26";
    m->Mode = "Hand-Arm";
    m->Filter = {4, 4, 4};
    m->StartDate = {14, 3, 25};
    m->StartTime.Hour = startHour;
    // Whole minutes only: 1000 samples give 16 and 300 give 5.
    m->MeasurePeriod.Minute = static_cast<int16_t>(samples / 60);
    m->ExpTime.Hour = 2;
    m->OverX = m->OverY = m->OverZ = "N";
    m->UserRecord = "Record " + std::to_string(n);
    m->Employee = "Brown, K";
    m->Tool = n == 1 ? "Chipping hammer" : "Grinder";
    m->Location = "Fettling shop";
    m->HistoryIntervalEnabled = 1;
    m->HistoryInterval = 1;
    m->HistoryLength = samples;
    double sx = 0, sy = 0, sz = 0;
    for (int k = 1; k <= samples; ++k) {
        // A working rhythm: bursts of grinding with quiet pauses between them.
        const double t = k / 60.0;
        // Stays between 0 and 1; n shifts the phase, so the two records differ in shape.
        const double burst = 0.5 + 0.5 * std::sin(t * 2.1 + n);
        HistorySample& h = m->TimeHistory.Add();
        h.AEqAverageX = static_cast<float>(2.0 + 3.5 * burst + 0.4 * std::sin(k * 0.7));
        h.AEqAverageY = static_cast<float>(1.5 + 2.0 * burst + 0.3 * std::cos(k * 0.5));
        h.AEqAverageZ = static_cast<float>(3.0 + 4.0 * burst + 0.5 * std::sin(k * 0.3));
        h.AmaxX = h.AEqAverageX * 1.7f, h.AmaxY = h.AEqAverageY * 1.7f, h.AmaxZ = h.AEqAverageZ * 1.6f;
        h.PmaxX = h.AEqAverageX * 4, h.PmaxY = h.AEqAverageY * 4, h.PmaxZ = h.AEqAverageZ * 4;
        sx += h.AEqAverageX * h.AEqAverageX, sy += h.AEqAverageY * h.AEqAverageY, sz += h.AEqAverageZ * h.AEqAverageZ;
    }
    // Root mean square of each axis; samples must be above zero, or this divides zero by zero.
    // Amax and Pmax below are scaled from it rather than searched for in the history, so they need
    // not equal the largest sample.
    m->ValueX = std::sqrt(sx / samples), m->ValueY = std::sqrt(sy / samples), m->ValueZ = std::sqrt(sz / samples);
    m->AEQAverage = {m->ValueX, m->ValueY, m->ValueZ};
    m->Amax = {m->ValueX * 1.7, m->ValueY * 1.7, m->ValueZ * 1.6};
    m->Pmax = {m->ValueX * 4, m->ValueY * 4, m->ValueZ * 4};
    return m;
}

OctaveSnapshot Snapshot(const std::string& name, const std::string& type, const std::string& range, float scale) {
    OctaveSnapshot o;
    o.Name = name;
    o.xType = type;
    o.Filter = "Lin";
    o.Range = range;
    o.xDate = {14, 3, 25};
    o.Time = {11, 20, 0, 0};
    const float bands[10] = {0.8f, 1.4f, 2.9f, 4.6f, 3.8f, 2.2f, 1.6f, 0.9f, 0.5f, 0.3f};
    // Listed in the order of bands, which the loop relies on. The pointers refer to the local o
    // and are used up before it is returned.
    float* levels[10] = {&o.Oct16, &o.Oct31, &o.Oct63, &o.Oct125, &o.Oct250, &o.Oct500, &o.Oct1k, &o.Oct2k, &o.Oct4k, &o.Oct8k};
    // The last factor cycles through 1, 1.1 and 1.2: band index 2 at scale 1 gives 2.9 * 1.2 =
    // 3.48.
    for (int b = 0; b < 10; ++b) *levels[b] = bands[b] * scale * (1 + 0.1f * static_cast<float>(b % 3));
    o.Note = "Snapshot " + name + " on the fettling bench";
    return o;
}

}  // namespace

std::unique_ptr<Folder> MakeHistoryFolder(const std::shared_ptr<DataFile>& file) {
    auto f = std::make_unique<Folder>();
    f->Name = "Foundry survey";
    f->InsName = "Solvane KT4400";
    f->InsSerial = "40117";
    f->GroupBy = "Employee";
    *f->xDate = {14, 3, 25};
    f->File = file;
    auto g = std::make_unique<Group>();
    g->Name = "Brown, K";
    g->Number = 1;
    g->iMeasurementType = 1;
    g->iIntegration = 2;
    g->Measurements.Add(HistoryRecord(1, 1000, 10));
    g->Measurements.Add(HistoryRecord(2, 300, 13));
    f->Groups.Add(std::move(g));

    // "Press hall" of twelve readings (reading 3 excluded), "Mill line" of 201, "Gate" of one.
    const std::pair<const char*, int> locations[] = {{"Press hall", 12}, {"Mill line", 201}, {"Gate", 1}};
    for (const auto& [name, count] : locations) {
        Location& l = f->Locations->Add();
        l.Name = name;
        l.Number = static_cast<int16_t>(f->Locations->Count());
        l.Note = count == 12 ? "Readings on the press frame" : "";
        for (int n = 1; n <= count; ++n) {
            LocationReading& d = l.LocationDatas.Add();
            d.Number = static_cast<int16_t>(n);
            d.SampleDate = {14, 3, 25};
            // Hours step every 6 readings in the short location and every 30 in the others, but
            // minutes wrap on their own: readings 8 and 9 of "Press hall" are at 10:56 and 10:03,
            // so times do not simply rise.
            d.SampleTime = {static_cast<int16_t>(9 + (count == 12 ? n / 6 : n / 30)), static_cast<int16_t>(n * 7 % 60), 0, 0};
            d.Value = static_cast<float>(2.5 + 1.5 * std::sin(n * 0.8) + n % 13 * 0.1);
            d.Detector = "RMS";
            d.Filter = "Lin";
            d.xType = "ACC";
            d.Overload = "N";
            // The count of 12 stands for "Press hall" here, so another location of twelve readings
            // would also have its third excluded.
            d.Include = count == 12 && n == 3 ? "N" : "Y";
        }
    }
    f->Octaves->Add(std::make_unique<OctaveSnapshot>(Snapshot("1", "ACC", "10", 1.0f)));
    f->Octaves->Add(std::make_unique<OctaveSnapshot>(Snapshot("2", "ACC", "100", 1.6f)));
    f->Octaves->Add(std::make_unique<OctaveSnapshot>(Snapshot("3", "VEL", "10", 3.0f)));
    return f;
}

void WriteHistoryFile(const std::string& path) {
    auto file = std::make_shared<DataFile>();
    // The folder is passed on as a plain pointer, so the owner here must keep it alive through the
    // write.
    auto folder = MakeHistoryFolder(file);
    WriteDataFile(path, {folder.get()}, *file, folder->GroupBy);
}

}  // namespace jx::test
