/*
 * Builds a fixed folder of three groups with six records and can write it to a file. Record fills
 * in a complete measurement from a few arguments, AddGroup wraps finished records in a group, and
 * MakeSurveyFolder combines them and then adapts the machine record by hand. Other fixtures extend
 * this folder, so a change to its groups or to the first record reaches them as well.
 */
#include "support/view_fixture_folder.h"

#include "files/data_file_io.h"

namespace jx::test {
namespace {

// Peak and maximum values are fixed multiples of the axis values, so an x of 1.2 gives an Amax of
// 1.92. The number also sets the start time: record 2 starts at 10:10. Types other than 1 get
// whole-body labels and filters, but only type 2 gets VDV values.
std::unique_ptr<MeasurementData> Record(int n, int type, double x, double y, double z, const std::string& tool) {
    auto m = std::make_unique<MeasurementData>();
    m->Number = n;
    m->iMeasurementType = static_cast<int16_t>(type);
    m->Include = "Y";
    m->Metric = 2;
    m->Units = 0;
    m->Instrument = "Solvane KT4400";
    m->SerialNumber = "40117";
    m->VersionNumber = "3.02";
    m->CalibrationDue = "14/09/26";
    m->Mode = type == 1 ? "Hand-Arm" : "Whole Body";
    // Wh on every axis for hand-arm; Wd, Wd, Wk for whole-body.
    m->Filter = type == 1 ? std::array<int16_t, 3>{4, 4, 4} : std::array<int16_t, 3>{2, 2, 6};
    m->ValueX = x, m->ValueY = y, m->ValueZ = z;
    m->AEQAverage = {x, y, z};
    m->Amax = {x * 1.6, y * 1.6, z * 1.6};
    m->Pmax = {x * 4.1, y * 4.2, z * 3.9};
    m->StartDate = {12, 3, 25};
    m->StartTime.Hour = 8 + n;
    m->StartTime.Minute = static_cast<int16_t>(5 * n);
    m->MeasurePeriod.Minute = 12;
    m->ExpTime.Hour = 8;
    m->OverX = m->OverY = m->OverZ = "N";
    m->UserRecord = "Record " + std::to_string(n);
    m->Employee = type == 1 ? "Smith, J" : "Jones, A";
    m->Tool = tool;
    m->Location = "Workshop";
    if (type == 2) {
        m->EnableVDV = 1;
        m->ValueX175 = x * 1.9, m->ValueY175 = y * 1.9, m->ValueZ175 = z * 2.1;
    }
    return m;
}

// Takes ownership of the records. The list must not be empty, because the group's integration is
// read from its first record.
void AddGroup(Folder& f, const std::string& name, int type, std::vector<std::unique_ptr<MeasurementData>> records) {
    auto g = std::make_unique<Group>();
    g->Name = name;
    g->Number = f.Groups.Count() + 1;
    g->iMeasurementType = static_cast<int16_t>(type);
    // Has to be read before the loop below moves the records out.
    g->iIntegration = records.front()->Metric;
    for (auto& r : records) g->Measurements.Add(std::move(r));
    f.Groups.Add(std::move(g));
}

}  // namespace

std::unique_ptr<Folder> MakeSurveyFolder(const std::shared_ptr<DataFile>& file) {
    auto f = std::make_unique<Folder>();
    f->Name = "Workshop survey";
    f->InsName = "Solvane KT4400";
    f->InsSerial = "40117";
    f->GroupBy = "Employee";
    f->File = file;
    f->bViewAllModes = true;
    *f->xDate = {12, 3, 25};
    // Hand-arm points (8 h): about 50, 150 and 450.
    std::vector<std::unique_ptr<MeasurementData>> hav;
    // The squared axes sum to 3.10, 9.14 and 27.98; divided by 2.5 squared and multiplied by 100,
    // they give about 50, 146 and 448.
    hav.push_back(Record(1, 1, 1.2, 1.0, 0.811, "Sander"));
    hav.push_back(Record(2, 1, 2.0, 1.7, 1.5, "Drill"));
    hav.push_back(Record(3, 1, 4.1, 2.6, 2.1, "Breaker"));
    AddGroup(*f, "Smith, J", 1, std::move(hav));
    std::vector<std::unique_ptr<MeasurementData>> wbv;
    wbv.push_back(Record(1, 2, 0.31, 0.28, 0.62, "Forklift"));
    wbv.push_back(Record(2, 2, 0.22, 0.25, 0.48, "Dumper"));
    AddGroup(*f, "Jones, A", 2, std::move(wbv));

    // Type 3 falls into the whole-body branches of Record, so mode, employee and filter are
    // replaced here along with the instrument and the three-axis values.
    auto machine = Record(1, 3, 3.0, 0, 0, "Pump 3");
    machine->Instrument = "Solvane KT4410S";
    machine->Mode = "Machine";
    // AddGroup copies this into the group's integration, so it must be set before that call.
    machine->Metric = 1;
    machine->Employee = "Plant room";
    machine->Filter = {9, 0, 0};  // Fa
    machine->AEQAverage = {2.1, 0, 0};
    machine->Amax = {3.0, 0, 0};
    machine->Pmax = {8.4, 0, 0};
    // Agrees with the values above: 8.4 / 3.0 = 2.8.
    machine->CrestFactor = 2.8;
    std::vector<std::unique_ptr<MeasurementData>> single;
    single.push_back(std::move(machine));
    AddGroup(*f, "Plant room", 3, std::move(single));
    return f;
}

void WriteSurveyFile(const std::string& path) {
    // The same object serves as the folder's File and as the file argument of the write.
    auto file = std::make_shared<DataFile>();
    auto folder = MakeSurveyFolder(file);
    WriteDataFile(path, {folder.get()}, *file, folder->GroupBy);
}

}  // namespace jx::test
