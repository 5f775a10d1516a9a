#include "register/register_import.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <system_error>
#include <thread>

#include "files/data_file_io.h"
#include "model/folder.h"
#include "register/register_day_totals.h"
#include "register/register_schema.h"
#include "register/register_stored_figures.h"
#include "model/text_trim.h"

namespace jx {
namespace {

// Rows per statement. PostgreSQL pays a round trip per statement; Qt's SQLite driver looks up
// every placeholder by name at each bind, so its cost grows with the square of a statement's size.
std::size_t LookupChunk(const Database& db) { return db.Kind() == DbKind::Postgres ? 500 : 64; }
std::size_t InsertChunk(const Database& db) { return db.Kind() == DbKind::Postgres ? 250 : 12; }
// Rows per transaction. A batch dirties index pages all over a large register and each is written
// (to the WAL, then the file) once per commit, and it makes afresh the day totals of every day it
// touches, reading all their rows: larger batches write and read far less per row. 40,000 rows
// hold some 30 MB, whatever the number of files.
constexpr std::size_t kBatchRows = 40000;
constexpr int kAnalyzeAfterRows = 10000;
constexpr int kAttempts = 25;

// gmtime_r fills the caller's own struct, so no static buffer is shared between threads.
std::string NowUtc() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Placeholders(3) gives "(?,?,?)", which serves both as an IN list and as one row of VALUES. The
// callers pass at least 1; an empty "()" would not be valid there.
std::string Placeholders(std::size_t n) {
    std::string s = "(";
    for (std::size_t i = 0; i < n; ++i) s += i ? ",?" : "?";
    return s + ")";
}

// Lower-cases the extension first, so "X.CD5" is found as well. Only the directory search uses
// this test; a file named directly is judged by PrepareDataFile.
bool IsDataFileName(const std::filesystem::path& p) {
    const std::string ext = Lower(p.extension().string());
    return ext == ".cd3" || ext == ".cd5" || ext == ".cd8";
}

// `row` points into the files given to Write, so their row vectors must not change while a Pending
// lives. The identity and hash are worked out once and reused by every attempt.
struct Pending {
    StoredMeasurement* row;
    std::string ident, hash;
};

// "column = ?" for every column but the identity, which names the row.
const std::string& UpdateStatement() {
    static const std::string sql = [] {
        std::string columns = StoredColumns() + ", " + FigureColumns();
        columns.erase(0, columns.find(", ") + 2);  // the identity comes first
        std::string assign;
        for (std::size_t at = 0; at < columns.size();) {
            const std::size_t end = std::min(columns.find(", ", at), columns.size());
            assign += (assign.empty() ? "" : ", ") + columns.substr(at, end - at) + " = ?";
            at = end + 2;
        }
        return "UPDATE register_measurements SET " + assign + " WHERE ident = ?";
    }();
    return sql;
}

// The row's own columns, then its stored figures (made only for rows that are written).
void AppendRowValues(const Pending& p, std::vector<DbValue>& values) {
    AppendStoredValues(*p.row, values);
    values[values.size() - 4] = p.hash;
    AppendFigureValues(FiguresOf(*p.row), values);
}

DayKey KeyOf(const StoredMeasurement& row) { return {row.day, row.employee, row.type}; }

}  // namespace

std::string ImportSummaryText(const ImportSummary& s) {
    return std::to_string(s.added) + " new, " + std::to_string(s.updated) + " updated, " +
           std::to_string(s.unchanged) + " unchanged, " + std::to_string(s.failed.size()) + " files failed";
}

// A variable that is set but empty is passed over like a missing one.
std::string CurrentUserName() {
    for (const char* name : {"USER", "LOGNAME"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "unknown";
}

// Groups and measurements are numbered from 1, and that position within the group becomes the
// row's record number.
PreparedFile PrepareFolders(const std::string& path, const std::string& fileHash,
                            const std::vector<const Folder*>& folders) {
    PreparedFile out;
    out.path = path;
    for (const Folder* folder : folders)
        for (int g = 1; g <= folder->Groups.Count(); ++g) {
            const Group& group = folder->Groups(g);
            for (int i = 1; i <= group.Measurements.Count(); ++i) {
                StoredMeasurement m = StoreMeasurement(group.Measurements(i), *folder, group, i);
                // Replaces the path StoreMeasurement took from the folder. The path is part of the
                // row hash and the file hash is not, so importing the same file from another place
                // counts its rows as updated.
                m.filePath = path;
                m.fileHash = fileHash;
                out.rows.push_back(std::move(m));
            }
        }
    return out;
}

// Folders A (file 1), B (no file) and C (file 1) give two entries, A with C and then B alone. A
// folder without a DataFile is never matched with another one, as a null pointer says nothing
// about a common origin.
std::vector<PreparedFile> PrepareOpenFolders(const std::vector<const Folder*>& folders) {
    std::vector<PreparedFile> out;
    std::vector<const DataFile*> seen;
    for (const Folder* folder : folders) {
        const DataFile* file = folder->File.get();
        if (file && std::find(seen.begin(), seen.end(), file) != seen.end()) continue;
        std::vector<const Folder*> together;
        for (const Folder* f : folders)
            if (f == folder || (file && f->File.get() == file)) together.push_back(f);
        if (file) seen.push_back(file);
        const std::string path = file ? file->File_Name : std::string();
        std::string hash;
        if (!path.empty()) {
            try {
                hash = ContentHash(ReadFileBytes(path));
            } catch (const std::system_error&) {
                // Moved or deleted since it was opened: the rows still say where it was.
            }
        }
        out.push_back(PrepareFolders(path, hash, together));
    }
    return out;
}

// `out` is assigned only on success, so the caller has to supply the path for a failure; each
// false return sets `reason`.
bool PrepareDataFile(const std::string& path, PreparedFile& out, std::string& reason) {
    const DataLayout layout = LayoutForReading(path);
    if (layout == DataLayout::None) {
        reason = "not a .cd5, .cd3 or .cd8 data file";
        return false;
    }
    // One buffer is both parsed and hashed, so the stored hash belongs to exactly the bytes the
    // rows came from, even if the file on disk changes meanwhile.
    std::shared_ptr<const std::string> bytes;
    try {
        bytes = std::make_shared<const std::string>(ReadFileBytes(path));
    } catch (const std::system_error& e) {
        reason = e.code().message();
        return false;
    }
    auto file = std::make_shared<DataFile>();
    file->IsQuadrix = layout == DataLayout::A8;
    FolderReadResult read;
    try {
        read = ReadLayout(bytes, file, layout);
    } catch (const std::exception& e) {
        reason = std::string("not a readable data file (") + e.what() + ")";
        return false;
    }
    // An incomplete file is refused as a whole, even when some of its folders could be read.
    if (!read.complete) {
        reason = "not a complete data file";
        return false;
    }
    if (read.folders.empty()) {
        reason = "holds no survey data";
        return false;
    }
    std::vector<const Folder*> folders;
    for (const auto& f : read.folders) folders.push_back(f.get());
    std::error_code ec;
    // Gives one file the same stored path however it was named: "a/../b.cd5" and "b.cd5" end up
    // equal, so the row hash does not change with the spelling. If the current directory cannot be
    // determined, the path is kept as given.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    out = PrepareFolders(ec ? path : absolute.lexically_normal().string(), ContentHash(*bytes), folders);
    return true;
}

std::vector<std::string> CollectDataFiles(const std::vector<std::string>& arguments) {
    std::vector<std::string> out;
    for (const std::string& a : arguments) {
        std::error_code ec;
        if (std::filesystem::is_directory(a, ec)) {
            std::vector<std::string> found;
            for (auto it = std::filesystem::recursive_directory_iterator(
                     a, std::filesystem::directory_options::skip_permission_denied, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
                if (it->is_regular_file(ec) && IsDataFileName(it->path())) found.push_back(it->path().string());
            // Directory iteration has no defined order; sorting makes the import order repeatable,
            // and with it which of two duplicates comes last. Each directory is sorted by itself,
            // and the arguments keep their own order.
            std::sort(found.begin(), found.end());
            out.insert(out.end(), found.begin(), found.end());
        } else {
            out.push_back(a);
        }
    }
    return out;
}

RegisterImporter::RegisterImporter(Database& db, std::string who) : db_(db), who_(std::move(who)) {}

bool RegisterImporter::Write(std::vector<PreparedFile>& files, ImportSummary& summary) {
    // One row per identity in the batch (a later one wins), in key order so that importers that
    // overlap lock rows in the same order and cannot deadlock.
    const std::string now = NowUtc();
    std::map<std::string, Pending> byIdent;
    for (auto& f : files)
        for (auto& row : f.rows) {
            row.importedAt = now;
            row.importedBy = who_;
            std::string ident = row.Ident();
            byIdent[ident] = Pending{&row, ident, row.RowHash()};
        }
    std::vector<Pending> pending;
    pending.reserve(byIdent.size());
    for (auto& [ident, p] : byIdent) pending.push_back(std::move(p));

    std::mt19937 jitter(std::random_device{}());
    for (int attempt = 1;; ++attempt) {
        int added = 0, updated = 0, unchanged = 0;
        try {
            db_.Begin();
            try {
                // ident -> row hash and the day totals the row is in
                std::map<std::string, std::pair<std::string, DayKey>> known;
                auto lookUp = [&](const std::vector<const Pending*>& which, const char* lock) {
                    const std::size_t chunk = LookupChunk(db_);
                    for (std::size_t at = 0; at < which.size(); at += chunk) {
                        const std::size_t n = std::min(chunk, which.size() - at);
                        std::vector<DbValue> values;
                        for (std::size_t i = 0; i < n; ++i) values.push_back(which[at + i]->ident);
                        for (const DbRow& r :
                             db_.Query("SELECT ident, row_hash, day, employee, mtype FROM register_measurements WHERE "
                                       "ident IN " +
                                           Placeholders(n) + lock,
                                       values))
                            known[DbText(r[0])] = {DbText(r[1]), DayKey{DbText(r[2]), DbText(r[3]), DbInt(r[4])}};
                    }
                };
                std::vector<const Pending*> all;
                for (const auto& p : pending) all.push_back(&p);
                lookUp(all, "");

                std::vector<const Pending*> fresh, changed;
                for (const auto& p : pending) {
                    const auto it = known.find(p.ident);
                    if (it == known.end()) fresh.push_back(&p);
                    else if (it->second.first != p.hash) changed.push_back(&p);
                    else ++unchanged;
                }
                std::set<DayKey> touched, left;  // the day totals to make afresh; those rows left
                // Another importer may add the same rows meanwhile: what it added first is
                // compared like a known row.
                std::vector<const Pending*> raced;
                const std::size_t columns = static_cast<std::size_t>(StoredColumnCount() + FigureColumnCount());
                const std::string rowPlaceholders = Placeholders(columns);
                const std::size_t chunk = InsertChunk(db_);
                for (std::size_t at = 0; at < fresh.size(); at += chunk) {
                    const std::size_t n = std::min(chunk, fresh.size() - at);
                    std::string sql = "INSERT INTO register_measurements (" + StoredColumns() + ", " +
                                      FigureColumns() + ") VALUES ";
                    std::vector<DbValue> values;
                    values.reserve(n * columns);
                    for (std::size_t i = 0; i < n; ++i) {
                        sql += i ? "," + rowPlaceholders : rowPlaceholders;
                        AppendRowValues(*fresh[at + i], values);
                    }
                    sql += " ON CONFLICT (ident) DO NOTHING RETURNING ident";
                    std::map<std::string, bool> inserted;
                    for (const DbRow& r : db_.Query(sql, values)) inserted[DbText(r[0])] = true;
                    for (std::size_t i = 0; i < n; ++i) {
                        const Pending* p = fresh[at + i];
                        if (inserted.count(p->ident)) ++added, touched.insert(KeyOf(*p->row));
                        else raced.push_back(p);
                    }
                }
                if (!raced.empty()) {
                    lookUp(raced, "");
                    for (const Pending* p : raced) {
                        if (known[p->ident].first != p->hash) changed.push_back(p);
                        else ++unchanged;
                    }
                }
                // The days a changed row leaves are those of the row as it stands when this
                // transaction changes it: on PostgreSQL another importer may have changed it since
                // it was looked up, so it is locked and read again (in ident order).
                if (!changed.empty() && db_.Kind() == DbKind::Postgres) {
                    std::sort(changed.begin(), changed.end(),
                              [](const Pending* a, const Pending* b) { return a->ident < b->ident; });
                    lookUp(changed, " ORDER BY ident FOR UPDATE");
                }
                for (const Pending* p : changed) {
                    const DayKey& was = known[p->ident].second;
                    touched.insert(was);
                    left.insert(was);
                    touched.insert(KeyOf(*p->row));
                    std::vector<DbValue> values;
                    AppendRowValues(*p, values);
                    values.push_back(p->ident);
                    values.erase(values.begin());
                    db_.Execute(UpdateStatement(), values);
                    ++updated;
                }
                RecomputeDayTotals(db_, touched, left);
                db_.Commit();
            } catch (...) {
                db_.Rollback();
                throw;
            }
        } catch (const DatabaseError& e) {
            if (e.failure() == DbFailure::Conflict && attempt < kAttempts) {
                std::uniform_int_distribution<int> ms(5, 20 * attempt);
                std::this_thread::sleep_for(std::chrono::milliseconds(ms(jitter)));
                continue;
            }
            summary.databaseError = "cannot write to the register " + db_.Location() + ": " + e.what();
            return false;
        }
        summary.added += added;
        summary.updated += updated;
        summary.unchanged += unchanged;
        summary.files += static_cast<int>(files.size());
        return true;
    }
}

namespace {

// After a large import PostgreSQL learns the register's new size and marks the new pages visible to
// all, as its autovacuum would a while later, so the queries are planned for the tables as they
// are and read the indexes alone from the start (SQLite's plans need neither). No reason to fail an import that is done: for a user
// who may add rows but not vacuum the table, the server's autovacuum does it.
void RefreshStatistics(Database& db, const ImportSummary& summary) {
    if (db.Kind() != DbKind::Postgres || summary.added < kAnalyzeAfterRows || !summary.databaseError.empty()) return;
    try {
        db.Execute("VACUUM (ANALYZE) register_measurements", {});
        db.Execute("VACUUM (ANALYZE) register_day_totals", {});
    } catch (const DatabaseError&) {
    }
}

// On PostgreSQL the next batch makes its day totals from the index of days alone where the rows
// are marked visible to all (SQLite's index always serves alone). As RefreshStatistics, no reason
// to fail an import.
void MarkVisible(Database& db) {
    if (db.Kind() != DbKind::Postgres) return;
    try {
        db.Execute("VACUUM register_measurements", {});
    } catch (const DatabaseError&) {
    }
}

// Reads (or takes) one file after another and writes them in transactions of bounded size, so
// memory stays flat however many files there are.
ImportSummary ImportInBatches(Database& db, int total, const std::string& who,
                              const std::function<bool(int, PreparedFile&, std::string&)>& next,
                              const std::function<bool(int, int, const std::string&)>& progress) {
    ImportSummary summary;
    const SchemaResult schema = EnsureRegisterSchema(db);
    if (!schema.ok) {
        summary.databaseError = schema.message;
        return summary;
    }
    RegisterImporter importer(db, who);
    std::vector<PreparedFile> batch;
    std::size_t rows = 0;
    auto flush = [&] {
        const int before = summary.added;
        const bool ok = batch.empty() || importer.Write(batch, summary);
        batch.clear();
        rows = 0;
        if (ok && summary.added - before >= kAnalyzeAfterRows) MarkVisible(db);
        return ok;
    };
    for (int i = 0; i < total; ++i) {
        PreparedFile prepared;
        std::string reason;
        const bool ready = next(i, prepared, reason);
        if (progress && !progress(i, total, prepared.path)) break;
        if (!ready) {
            summary.failed.push_back({prepared.path, reason});
            continue;
        }
        rows += prepared.rows.size();
        batch.push_back(std::move(prepared));
        if (rows >= kBatchRows && !flush()) return summary;
    }
    if (flush() && progress) progress(total, total, "");
    RefreshStatistics(db, summary);
    return summary;
}

}  // namespace

// Files are read one at a time as the loop asks for them, so only the waiting batch is held in
// memory.
ImportSummary ImportDataFiles(Database& db, const std::vector<std::string>& paths, const std::string& who,
                              const std::function<bool(int, int, const std::string&)>& progress) {
    return ImportInBatches(
        db, static_cast<int>(paths.size()), who,
        [&](int i, PreparedFile& out, std::string& reason) {
            const std::string& path = paths[static_cast<std::size_t>(i)];
            const bool ok = PrepareDataFile(path, out, reason);
            if (!ok) out.path = path;
            return ok;
        },
        progress);
}

// Takes the files by value and moves each out when its turn comes, so their rows are freed batch
// by batch.
ImportSummary ImportPreparedFiles(Database& db, std::vector<PreparedFile> files, const std::string& who,
                                  const std::function<bool(int, int, const std::string&)>& progress) {
    return ImportInBatches(
        db, static_cast<int>(files.size()), who,
        [&](int i, PreparedFile& out, std::string&) {
            out = std::move(files[static_cast<std::size_t>(i)]);
            return true;
        },
        progress);
}

}  // namespace jx
