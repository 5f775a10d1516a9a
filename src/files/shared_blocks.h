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

// Location count and blocks of the locations not marked "D".
void WriteLocations(FieldWriter& w, const clsFolder& folder);
void ReadLocations(FieldReader& r, clsFolder& folder);

enum class OctaveNames { LeadingNumber, AsWritten };
void WriteOctaves(FieldWriter& w, const clsFolder& folder);
void ReadOctaves(FieldReader& r, clsFolder& folder, OctaveNames names);

// The four log-information fields: "" while a field holds its default word.
void WriteLogInformation(FieldWriter& w, const clsMeasurementBase& m);
void ReadLogInformation(FieldReader& r, clsMeasurementBase& m);

// Group names equal to the GroupBy word are written as "".
void WriteGroupName(FieldWriter& w, const std::string& name, const std::string& GroupBy);
std::string ReadGroupName(FieldReader& r, const std::string& GroupBy);

int CountNotDeleted(const clsFolder& folder, bool groups);

}  // namespace jx
