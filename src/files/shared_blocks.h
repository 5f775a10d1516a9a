#pragma once
// Parts both data-file layouts share: header, location blocks, octave blocks, log-information words.
#include <string>

#include "files/field_reader.h"
#include "files/field_writer.h"
#include "model/folder.h"
#include "model/measurement_data.h"

namespace jx {

// "F/GroupBy"; a header without "/" is F alone, grouped by "Employee".
void WriteHeader(FieldWriter& w, int folderCount, const std::string& GroupBy);
void ReadHeader(FieldReader& r, int& folderCount, std::string& GroupBy);

// A date and time of five fields: day, month, year, hour, minute for folders and octaves;
// hour, minute, day, month, year for records and location samples.
enum class StampOrder { DateFirst, TimeFirst };
void WriteStamp(FieldWriter& w, const clsDate& d, const clsTime& t, StampOrder order = StampOrder::DateFirst);
void ReadStamp(FieldReader& r, clsDate& d, clsTime& t, StampOrder order = StampOrder::DateFirst);

// Name, Number and Note of a group block.
void WriteGroupHead(FieldWriter& w, const clsGroup& g, const std::string& GroupBy);
void ReadGroupHead(FieldReader& r, clsGroup& g, const std::string& GroupBy);

// Location count and blocks of the locations not marked "D".
void WriteLocations(FieldWriter& w, const clsFolder& folder);
void ReadLocations(FieldReader& r, clsFolder& folder);

enum class OctaveNames { LeadingNumber, AsWritten };
void WriteOctaves(FieldWriter& w, const clsFolder& folder);
void ReadOctaves(FieldReader& r, clsFolder& folder, OctaveNames names);

// The four log-information fields: "" while a field holds its default word.
void WriteLogInformation(FieldWriter& w, const clsMeasurementBase& m);
void ReadLogInformation(FieldReader& r, clsMeasurementBase& m);


int CountNotDeleted(const clsFolder& folder, bool groups);

}  // namespace jx
