/*
 * Builds a demo examination database in SQLite: it creates the tables, writes the settings,
 * version and organisation tree, then spreads the requested number of candidates over the exam
 * sites and writes each one's answer sheet (t_omr) and, when named, a registration row (t_bm). All
 * rows go into one transaction in a ".part" file, which is renamed onto the target only after
 * COMMIT. Every random choice comes from one Random seeded with options.seed, taken in writing
 * order. Writer fills a Summary with per-site counts and sample candidates, which Summary::counts
 * later sums over the tree.
 */
#include "host/demodb/DemoDb.hpp"

#include "host/demodb/DemoSchema.hpp"
#include "host/demodb/Names.hpp"
#include "host/demodb/Random.hpp"
#include "platform/Exception.hpp"
#include "platform/Gbk.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace skorvin::demodb {
namespace {

// Positions 2 to 4 of every admission number: the year and the session.
constexpr std::string_view kSession = "261";

class Database {
public:
    explicit Database(const std::filesystem::path& path)
    {
        const auto name = path.u8string();
        // u8string yields char8_t text in C++20, which SQLite takes as UTF-8 chars.
        if (sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails, so the message is read from
            // it before it is closed; a null handle means there was no memory for one.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw Exception("Cannot create the demo database " + gbk::fromUtf8(path.string()) + ": " + message);
        }
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // sqlite3_exec runs every statement in the text, so one call can carry several
    // semicolon-separated statements; the copy supplies the terminating NUL.
    void exec(std::string_view sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            fail(message);
        }
    }
    // Every write error becomes an Exception with this prefix; the fail() overload takes SQLite's
    // latest message.
    [[noreturn]] void fail(const std::string& message) const
    {
        throw Exception("Cannot write the demo database: " + message);
    }
    [[noreturn]] void fail() const { fail(sqlite3_errmsg(db_)); }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// One prepared INSERT, run once per row with its values bound as UTF-8 text or NULL.
class Insert {
public:
    // Holds a reference to the Database and finalizes the statement in its destructor, so it must
    // be destroyed before the Database is.
    Insert(Database& db, const char* sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            db.fail();
        }
    }
    ~Insert() { sqlite3_finalize(stmt_); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    // Values bind to placeholders 1, 2, … in list order. SQLITE_STATIC makes SQLite use the
    // strings without copying them, which works because callers pass pointers to locals that
    // outlive the step. The reset lets the same statement run for the next row, and every call
    // binds each value again.
    void run(std::initializer_list<const std::optional<std::string>*> values)
    {
        int index = 1;
        for (const auto* value : values) {
            const int rc = *value ? sqlite3_bind_text(stmt_, index, (*value)->data(),
                                                      static_cast<int>((*value)->size()), SQLITE_STATIC)
                                  : sqlite3_bind_null(stmt_, index);
            if (rc != SQLITE_OK) {
                db_.fail();
            }
            ++index;
        }
        if (sqlite3_step(stmt_) != SQLITE_DONE) {
            db_.fail();
        }
        sqlite3_reset(stmt_);
    }

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Zero-pads to width by writing digits from the right: digits(7, 3) gives "007". A value too long
// keeps only its low digits: digits(1234, 3) gives "234". Zero or a negative value gives all
// zeros.
std::string digits(std::int64_t value, int width)
{
    std::string text(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0 && value > 0; --i, value /= 10) {
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    }
    return text;
}

// Splits n in proportion to weights by largest remainder, so that the split depends on nothing
// but n and the weights.
std::vector<std::int64_t> split(const std::vector<double>& weights, std::int64_t n)
{
    std::vector<std::int64_t> counts(weights.size(), 0);
    double total = 0;
    for (const double weight : weights)
        total += weight;
    // With no candidates or no positive weight, every count stays 0.
    if (n <= 0 || total <= 0)
        return counts;
    // Each count first gets the floor of its quota, then the largest remainders each take one more
    // until n is reached. For example, weights {1, 1, 1} and n = 10 give quotas of 3.33. The
    // floors hand out 9, and the stable sort keeps equal remainders in index order, so the result
    // is {4, 3, 3}.
    std::vector<std::pair<double, std::size_t>> remainders;
    std::int64_t given = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double quota = static_cast<double>(n) * weights[i] / total;
        counts[i] = static_cast<std::int64_t>(std::floor(quota));
        given += counts[i];
        remainders.emplace_back(quota - std::floor(quota), i);
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t k = 0; given < n; ++k, ++given)
        ++counts[remainders[k % remainders.size()].second];
    return counts;
}

// A site of the whole country holds about this many candidates (half to one and a half times,
// by its weight's jitter), as real exam sites hold tens to a few hundred.
constexpr std::int64_t kCandidatesPerSite = 100;

// Spreads n candidates over the sites: each province gets its share by weight. In the whole
// country a province uses only as many of its sites as it fills to a real site's size, spread
// evenly over its cities (its first site always among them); the small set, a test layout, uses
// every site.
std::vector<std::int64_t> allocate(const std::vector<Organisation>& orgs, std::int64_t n, OrgSize size)
{
    std::vector<std::int64_t> counts(orgs.size(), 0);
    // The sites of each province, in code order, by their place in orgs.
    std::vector<std::vector<std::size_t>> provinces;
    // Relies on orgs being in code order, with each level-1 province ahead of its lower levels; a
    // level-3 site met before any province is dropped.
    for (std::size_t i = 0; i < orgs.size(); ++i) {
        if (orgs[i].level == 1)
            provinces.emplace_back();
        else if (orgs[i].level == 3 && !provinces.empty())
            provinces.back().push_back(i);
    }
    std::vector<double> provinceWeights;
    for (const auto& sites : provinces) {
        double weight = 0;
        for (const std::size_t site : sites)
            weight += orgs[site].weight;
        provinceWeights.push_back(weight);
    }
    const std::vector<std::int64_t> perProvince = split(provinceWeights, n);
    for (std::size_t p = 0; p < provinces.size(); ++p) {
        const auto& sites = provinces[p];
        // Sites of a province that gets no candidates keep a count of 0.
        if (sites.empty() || perProvince[p] == 0)
            continue;
        const auto available = static_cast<std::int64_t>(sites.size());
        // For example, a province given 250 candidates with 10 sites uses ceil(250/100) = 3 of
        // them, at positions 0, 3 and 6 (k * 10 / 3). The 250 are then split among those three by
        // weight.
        const std::int64_t used =
            size == OrgSize::Small ? available
                                   : std::clamp<std::int64_t>(
                                         (perProvince[p] + kCandidatesPerSite - 1) / kCandidatesPerSite, 1, available);
        std::vector<std::size_t> chosen;
        std::vector<double> weights;
        for (std::int64_t k = 0; k < used; ++k) {
            chosen.push_back(sites[static_cast<std::size_t>(k * available / used)]);
            weights.push_back(orgs[chosen.back()].weight);
        }
        const std::vector<std::int64_t> perSite = split(weights, perProvince[p]);
        for (std::size_t k = 0; k < chosen.size(); ++k)
            counts[chosen[k]] = perSite[k];
    }
    return counts;
}

// A score from 0 to the usual maximum of 40 in halves; one in a hundred is above it (41 to 45),
// as a sheet keyed under another maximum leaves, so that the window has some to flag.
std::string randomScore(Random& random)
{
    // A draw of 0 out of 100 gives the out-of-range half-points. An odd half-point count becomes a
    // ".5" score only when the second draw is 0; otherwise it is truncated. For example, 55 halves
    // give "27", or "27.5" one time in five.
    const auto halves = static_cast<std::int64_t>(random.below(100) == 0 ? 82 + random.below(9) : random.below(81));
    if (halves % 2 == 0 || random.below(5) != 0) {
        return std::to_string(halves / 2);
    }
    return std::to_string(halves / 2) + ".5";
}

// kindOf casts a candidate's overall index to this enum, so the first seven enumerators, in order,
// are the kinds of level-4 candidates 0 to 6, and Random must stay after them.
enum class Kind { Unscored, Scored, ScoredHalf, AbsentUpper, AbsentLower, Unregistered, EmptyScore, Random };

Kind kindOf(std::int64_t index)
{
    return index < 7 ? static_cast<Kind>(index) : Kind::Random;
}

Candidate toGbk(const Candidate& c)
{
    auto convert = [](const std::optional<std::string>& v) {
        return v ? std::optional<std::string>(gbk::fromUtf8(*v)) : std::nullopt;
    };
    return {c.zkzh, convert(c.name), convert(c.score), convert(c.qk)};
}

// index_ runs across all sites, so the fixed kinds and the other-level sheets are placed by a
// candidate's overall position, not by position within a site.
class Writer {
public:
    Writer(Database& db, const Options& options, Summary& summary)
        : options_(options), summary_(summary), random_(options.seed),
          omr_(db, "INSERT INTO t_omr (zkzh, kch, zwh, kgf, tttt, qk) VALUES (?, ?, ?, ?, ?, ?)"),
          bm_(db, "INSERT INTO t_bm (zkzh, xm, xb, csrq, bkjb) VALUES (?, ?, ?, ?, ?)")
    {
    }

    void site(const Organisation& org, std::int64_t count)
    {
        // The admission number is "4", the session, the site code and a running number, 15
        // characters in all. For example, a 6-character code leaves 5 digits, so a site may hold
        // at most 99999 candidates before this throws.
        const int runningWidth = 14 - static_cast<int>(kSession.size() + org.code.size());
        if (count >= std::pow(10.0, runningWidth)) {
            throw Exception("Too many candidates for exam site " + org.code + ": " + std::to_string(count));
        }
        Counts& counts = summary_.sites[org.code];
        for (std::int64_t running = 1; running <= count; ++running) {
            const std::string zkzh = "4" + std::string(kSession) + org.code + digits(running, runningWidth);
            const Candidate c = candidate(zkzh, kindOf(index_));
            write(c, running, "4");
            remember(c, kindOf(index_));
            ++summary_.level4;
            // Absent sheets count only toward summary_.absent; the others are listed, and also
            // scored when they carry a non-empty score.
            if (c.qk) {
                ++summary_.absent;
            } else {
                ++counts.listed;
                counts.scored += c.score && !c.score->empty() ? 1 : 0;
            }
            // nextOtherAt_ starts at 0, so the very first candidate overall also gets an
            // other-level sheet.
            if (index_ == nextOtherAt_) {
                otherLevel(zkzh, running);
            }
            ++index_;
        }
    }

private:
    Candidate candidate(const std::string& zkzh, Kind kind)
    {
        Candidate c{zkzh, personName(random_), std::nullopt, std::nullopt};
        switch (kind) {
        case Kind::Unscored:
            break;
        case Kind::Scored:
            c.score = "35";
            break;
        case Kind::ScoredHalf:
            c.score = "27.5";
            break;
        case Kind::AbsentUpper:
            c.qk = "Q";
            break;
        case Kind::AbsentLower:
            c.qk = "q";
            break;
        case Kind::Unregistered:
            c.name.reset();
            break;
        case Kind::EmptyScore:
            c.score = "";
            break;
        case Kind::Random: {
            const double r = random_.unit();
            if (r < 0.03) {
                c.qk = "Q";
            } else if (r < 0.04) {
                c.qk = "q";
            } else if (r < 0.34) {
                c.score = randomScore(random_);
            } else if (r < 0.36) {
                c.score = "";
            }
            if (random_.below(200) == 0) {
                c.name.reset();
            }
            break;
        }
        }
        return c;
    }

    void write(const Candidate& c, std::int64_t running, const char* level)
    {
        const std::optional<std::string> zkzh = c.zkzh;
        // Rooms seat 30: running number 31 gives room "002", seat "01".
        const std::optional<std::string> room = digits((running - 1) / 30 + 1, 3);
        const std::optional<std::string> seat = digits((running - 1) % 30 + 1, 2);
        // An absent sheet gets no objective score.
        const std::optional<std::string> objective =
            c.qk ? std::nullopt : std::optional<std::string>(std::to_string(15 + random_.below(26)));
        omr_.run({&zkzh, &room, &seat, &objective, &c.score, &c.qk});
        // Candidates without a name get no t_bm row; since the sex and birth draws happen only
        // here, a change in who is named shifts every later random value.
        if (c.name) {
            const std::optional<std::string> sex = random_.below(2) == 0 ? "男" : "女";
            const std::optional<std::string> born = std::to_string(1975 + random_.below(32)) + "-" +
                                                    digits(1 + static_cast<std::int64_t>(random_.below(12)), 2) + "-" +
                                                    digits(1 + static_cast<std::int64_t>(random_.below(28)), 2);
            const std::optional<std::string> entered = level;
            bm_.run({&zkzh, &c.name, &sex, &born, &entered});
        }
    }

    void remember(const Candidate& c, Kind kind)
    {
        auto& s = summary_.samples;
        Candidate* slot = nullptr;
        switch (kind) {
        case Kind::Unscored:
            slot = &s.unscored;
            break;
        case Kind::Scored:
            slot = &s.scored;
            break;
        case Kind::ScoredHalf:
            slot = &s.scoredHalf;
            break;
        case Kind::AbsentUpper:
            slot = &s.absentUpper;
            break;
        case Kind::AbsentLower:
            slot = &s.absentLower;
            break;
        case Kind::Unregistered:
            slot = &s.unregistered;
            break;
        case Kind::EmptyScore:
            slot = &s.emptyScore;
            break;
        case Kind::Random:
            return;
        }
        *slot = toGbk(c);
    }

    // A sheet of level 1, 2 or 3 at the same site, which the level-4 list must leave out.
    void otherLevel(const std::string& zkzh, std::int64_t running)
    {
        // Levels cycle 1, 2, 3 with each sheet. Only the leading '4' is replaced, so the sheet
        // shares its site, running number, room and seat with the level-4 candidate it follows.
        const char first = static_cast<char>('1' + summary_.otherLevels % 3);
        Candidate c{first + zkzh.substr(1), personName(random_), randomScore(random_), std::nullopt};
        write(c, running, std::string(1, first).c_str());
        if (summary_.otherLevels == 0) {
            summary_.samples.otherLevel = toGbk(c);
        }
        ++summary_.otherLevels;
        // For example, 20000 candidates give otherTotal() = 20, so the sheets follow candidates 0,
        // 1000, 2000 and so on; after the twentieth, -1 stops them.
        nextOtherAt_ =
            summary_.otherLevels < otherTotal() ? summary_.otherLevels * options_.candidates / otherTotal() : -1;
    }

    std::int64_t otherTotal() const { return std::max<std::int64_t>(3, options_.candidates / 1000); }

    const Options& options_;
    Summary& summary_;
    Random random_;
    Insert omr_;
    Insert bm_;
    std::int64_t index_ = 0;
    std::int64_t nextOtherAt_ = 0;
};

// Only settings that are set are written, converted from GBK to UTF-8. An explicit dbversion wins
// over the one chosen by generation.
void writeSettings(Database& db, const Options& options)
{
    Insert setting(db, "INSERT INTO t_setting (ParamName, ParamValue) VALUES (?, ?)");
    const std::pair<const char*, const std::optional<std::string>*> rows[] = {
        {"jb", &options.settings.jb},     {"dm", &options.settings.dm},     {"kc", &options.settings.kc},
        {"date", &options.settings.date}, {"time", &options.settings.time},
    };
    for (const auto& [key, value] : rows) {
        if (*value) {
            const std::optional<std::string> name = key;
            const std::optional<std::string> text = gbk::toUtf8(**value);
            setting.run({&name, &text});
        }
    }
    Insert version(db, "INSERT INTO t_version (dbversion) VALUES (?)");
    const std::optional<std::string> dbversion =
        options.dbversion ? *options.dbversion : (options.generation == 1 ? "2.50" : "3.00");
    version.run({&dbversion});
}

// Names are stored as UTF-8; the city is kept only for level-3 sites and is NULL for every other
// level.
void writeOrganisations(Database& db, const std::vector<Organisation>& orgs)
{
    Insert insert(db, "INSERT INTO t_scbjg (dm, dwmc, jb, szds) VALUES (?, ?, ?, ?)");
    for (const auto& org : orgs) {
        const std::optional<std::string> code = org.code;
        const std::optional<std::string> name = gbk::toUtf8(org.name);
        const std::optional<std::string> level = std::to_string(org.level);
        const std::optional<std::string> city = org.level == 3 ? std::optional<std::string>(org.city) : std::nullopt;
        insert.run({&code, &name, &level, &city});
    }
}

} // namespace

// Level 0 takes the whole country, level 1 the sites whose code starts with code, level 2 those in
// city code, and level 3 one site. Only sites that received candidates contribute, and any other
// level gives zeros.
Counts Summary::counts(int level, const std::string& code) const
{
    Counts total;
    for (const auto& org : organisations) {
        if (org.level != 3) {
            continue;
        }
        const bool under = level == 0 || (level == 1 && org.code.starts_with(code)) ||
                           (level == 2 && org.city == code) || (level == 3 && org.code == code);
        const auto found = sites.find(org.code);
        if (under && found != sites.end()) {
            total.listed += found->second.listed;
            total.scored += found->second.scored;
        }
    }
    return total;
}

Summary create(const std::filesystem::path& path, const Options& options)
{
    Summary summary;
    summary.organisations = organisations(options.orgSize, options.generation);

    // Written beside the target and renamed at the end, so that a run that fails
    // or is cut short never leaves half a database where a host would open it.
    std::filesystem::path part = path;
    part += ".part";
    std::error_code ignored;
    // Clears a ".part" file left by an earlier run.
    std::filesystem::remove(part, ignored);
    try {
        {
            // The inner scope closes the database before the rename, so the file renamed onto the
            // target is complete and no longer held open.
            Database db(part);
            // The ".part" file is thrown away on any failure, so no journal is kept for recovery
            // and nothing waits for the disk.
            db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-65536;");
            db.exec(schemaTables());
            db.exec("BEGIN");
            writeSettings(db, options);
            writeOrganisations(db, summary.organisations);
            Writer writer(db, options, summary);
            const auto counts = allocate(summary.organisations, options.candidates, options.orgSize);
            for (std::size_t i = 0; i < summary.organisations.size(); ++i) {
                if (counts[i] > 0) {
                    writer.site(summary.organisations[i], counts[i]);
                }
            }
            // Indexes are built after all rows are in, so the inserts do not update them row by
            // row.
            db.exec(schemaIndexes());
            db.exec("COMMIT");
        }
        std::filesystem::rename(part, path);
    } catch (const std::filesystem::filesystem_error& e) {
        std::filesystem::remove(part, ignored);
        throw Exception("Cannot write the demo database " + gbk::fromUtf8(path.string()) + ": " + e.what());
    } catch (...) {
        std::filesystem::remove(part, ignored);
        throw;
    }
    return summary;
}

} // namespace skorvin::demodb
