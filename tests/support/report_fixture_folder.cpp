/*
 * Builds one large folder in memory and writes it as the last step. It starts from the shared
 * survey folder, appends a fourth group cloned from that folder's first record, then adds
 * locations and octave snapshots. Readings are computed from loop indices, so the expected value
 * of a printed or copied row can be worked out from its number.
 */
#include "support/report_fixture_folder.h"

#include <memory>

#include "files/data_file_io.h"
#include "model/octave.h"
#include "support/view_fixture_folder.h"

namespace jx::test {

void WriteReportFile(const std::string& path) {
    auto file = std::make_shared<DataFile>();
    auto folder = MakeSurveyFolder(file);
    // Template for the clones below: what the loop does not set, such as tool, mode and filter,
    // comes from this first hand-arm record.
    const MeasurementBase& model = folder->Groups(1).Measurements(1);

    auto group = std::make_unique<Group>();
    group->Name = "Long shift";
    group->Number = folder->Groups.Count() + 1;
    group->iMeasurementType = 1;
    group->iIntegration = 2;
    for (int i = 1; i <= 45; ++i) {
        auto r = std::make_unique<MeasurementData>(*AsLinear(&model));
        r->Number = i;
        r->Employee = "Long shift";
        // All three axes share one value that grows with the number: 0.55 for record 1, 2.75 for
        // record 45.
        r->ValueX = r->ValueY = r->ValueZ = 0.5 + 0.05 * i;
        r->ExpTime.Hour = 0;
        r->ExpTime.Minute = 10;
        if (i == 2) r->Note = "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee ffffffffff";
        if (i == 1) {
            r->Image = "tool.ppm";
            // Five samples of 30 s from 08:00:00.
            r->StartTime.Hour = 8;
            r->StartTime.Minute = 0;
            r->StartTime.Second = 0;
            r->HistoryIntervalEnabled = 1;
            r->HistoryInterval = 30;
            for (int k = 1; k <= 5; ++k) {
                auto& s = r->TimeHistory.Add();
                s.AEqAverageX = 1.0f * static_cast<float>(k);
                s.AEqAverageY = 2.0f;
                s.AEqAverageZ = 2.0f;
                s.AmaxX = s.AmaxY = s.AmaxZ = 5;
            }
            // Set by hand to the number of samples added above; the two have to be changed
            // together.
            r->HistoryLength = 5;
        }
        group->Measurements.Add(std::move(r));
    }
    folder->Groups.Add(std::move(group));

    // Readings i = 1..count at `hour`:i on `day` March 2025, RMS, filter 10-1k.
    auto addLocation = [&](const char* name, int day, int hour, int count, auto reading) -> Location& {
        auto& l = folder->Locations->Add();
        l.Name = name;
        l.Number = static_cast<int16_t>(folder->Locations->Count());
        for (int i = 1; i <= count; ++i) {
            auto& d = l.LocationDatas.Add();
            d.Number = static_cast<int16_t>(i);
            d.SampleDate = {static_cast<int16_t>(day), 3, 25};
            // Minutes carry into the hour, so long runs keep valid times: reading 201 of a
            // location starting at 8 falls at 11:21.
            d.SampleTime.Hour = hour + i / 60;
            d.SampleTime.Minute = static_cast<int16_t>(i % 60);
            d.Detector = "RMS";
            d.Filter = "10-1k";
            d.Include = "Y";
            // Runs after the defaults, so a caller can override them, as the Compressor readings
            // do with Include.
            reading(i, d);
        }
        // The reference lets the caller set further fields, such as the note of "Yard".
        return l;
    };
    const char* types[] = {"VEL", "ACC", "DIS"};
    addLocation("Compressor", 14, 9, 35, [&](int i, LocationReading& d) {
        d.Value = 1.25f * static_cast<float>(i);
        // Reading 1 is ACC, 2 is DIS, 3 is VEL, and so on in turn.
        d.xType = types[i % 3];
        d.Include = i == 3 ? "N" : "Y";
    });
    // A long location with a long note: 201 readings ask about 3D charts in the window.
    std::string longNote;
    // Appends whole words until the text reaches 600 characters; the distinct last word then marks
    // the end of the note.
    for (int w = 1; longNote.size() < 600; ++w) longNote += "word" + std::to_string(w) + " ";
    longNote += "lastword";
    addLocation("Yard", 15, 8, 201, [](int i, LocationReading& d) {
        d.Value = 0.5f + 0.01f * static_cast<float>(i % 50);
        d.xType = "ACC";
    }).Note = longNote;
    // Two velocity snapshots with different filters and ranges, for the snapshot and comparison
    // pages, and a third with a long note.
    for (int k = 1; k <= 3; ++k) {
        auto o = std::make_unique<OctaveSnapshot>();
        o->Name = std::to_string(k);  // the linear file keeps a number
        o->Note = k == 1 ? "after the bearing change" : k == 2 ? "before the bearing change" : longNote;
        o->Filter = k == 1 ? "10-1k" : "2-1k";
        o->xType = "VEL";
        o->Range = k == 1 ? "HI" : "LO";
        o->xDate = {14, 3, 25};
        o->Time.Hour = 10;
        o->Time.Minute = static_cast<int16_t>(5 * k);
        // Each band adds 1.25 to the one before: snapshot 1 runs from 1.75 in Oct16 to 13.0 in
        // Oct8k.
        float v = 0.5f * static_cast<float>(k);
        for (float* band : {&o->Oct16, &o->Oct31, &o->Oct63, &o->Oct125, &o->Oct250, &o->Oct500, &o->Oct1k,
                            &o->Oct2k, &o->Oct4k, &o->Oct8k})
            *band = (v += 1.25f);
        folder->Octaves->Add(std::move(o));
    }
    WriteDataFile(path, {folder.get()}, *file, folder->GroupBy);
}

}  // namespace jx::test
