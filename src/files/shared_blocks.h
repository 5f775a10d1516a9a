#pragma once
// Parts both data-file layouts share: header, location blocks, octave blocks, log-information words.
#include <string>
#include <string_view>

#include "files/field_reader.h"
#include "files/field_writer.h"
#include "model/folder.h"
#include "model/measurement_data.h"

namespace jx {

// What an item or a whole-line field written from `text` reads back as (line breaks, quotes, the
// code page), so that a save compares names as the next read will give them.
std::string ItemAsReadBack(std::string_view text);
std::string LineAsReadBack(std::string_view text);
// "F/GroupBy"; a header without "/" is F alone, grouped by "Employee". The header carries the
// grouping as a folder's own item of it reads back, and reads back as that (HeaderGroupBy); a group
// whose name reads back as that word is written with an empty name line.
std::string HeaderGroupBy(const std::string& GroupBy);
void WriteHeader(FieldWriter& w, int folderCount, const std::string& GroupBy);
void ReadHeader(FieldReader& r, int& folderCount, std::string& GroupBy);

// A date and time of five fields: day, month, year, hour, minute for folders and octaves;
// hour, minute, day, month, year for records and location samples.
enum class StampOrder { DateFirst, TimeFirst };
void WriteStamp(FieldWriter& w, const MeterDate& d, const MeterTime& t, StampOrder order = StampOrder::DateFirst);
void ReadStamp(FieldReader& r, MeterDate& d, MeterTime& t, StampOrder order = StampOrder::DateFirst);

// Name, Number and Note of a group block.
void WriteGroupHead(FieldWriter& w, const Group& g, const std::string& GroupBy);
void ReadGroupHead(FieldReader& r, Group& g, const std::string& GroupBy);

// Location count and blocks of the locations not marked "D".
void WriteLocations(FieldWriter& w, const Folder& folder);
void ReadLocations(FieldReader& r, Folder& folder);

enum class OctaveNames { LeadingNumber, AsWritten };
void WriteOctaves(FieldWriter& w, const Folder& folder);
void ReadOctaves(FieldReader& r, Folder& folder, OctaveNames names);

// The four log-information fields: "" while a field holds its default word.
void WriteLogInformation(FieldWriter& w, const MeasurementBase& m);
void ReadLogInformation(FieldReader& r, MeasurementBase& m);


int CountNotDeleted(const Folder& folder, bool groups);

}  // namespace jx
