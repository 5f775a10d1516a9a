#pragma once
// Generated folders of both families, and a field-by-field comparison of folders.
#include <memory>
#include <string>

#include "model/folder.h"

namespace jx::test {

// A linear folder: locations (one marked "D"), octaves, groups of several types, time histories,
// log-information words left at their defaults in some records, numbers of every form.
// `oldStyle` limits the records to what the legacy layout holds.
std::unique_ptr<Folder> MakeLinearFolder(const std::shared_ptr<DataFile>& file, const std::string& name,
                                            bool oldStyle = false);
// An A(8) folder likewise, with a group of each record type, samples, and an empty custom group.
std::unique_ptr<Folder> MakeA8Folder(const std::shared_ptr<DataFile>& file, const std::string& name);

// Reports every member that differs, leaving out the "D" locations and groups the writers skip.
void ExpectSameFolder(const Folder& expected, const Folder& actual);

}  // namespace jx::test
