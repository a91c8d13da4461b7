// The demo database generator, read back through the system's own SQLite connection.

#include "Rows.hpp"
#include "plain/DemoDb.hpp"
#include "platform/Exception.hpp"
#include "platform/Gbk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

namespace skorvin::test {
namespace {

using demodb::Options;
using demodb::OrgSize;

// Expected Chinese text is written in UTF-8 here and converted to GBK, the encoding in which the
// rows read back from the database are compared byte for byte.
std::string g(const char* utf8)
{
    return gbk::fromUtf8(utf8);
}

// Wraps text in single quotes to splice it into SQL as a literal; nothing inside is escaped, and
// the tests pass it only admission numbers.
std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// The connection string comes from the generated database itself; the caller keeps the returned
// pointer alive for as long as it queries through the reference it binds.
std::unique_ptr<ado::TADOConnection> openDb(const DemoDb& db)
{
    auto connection = std::make_unique<ado::TADOConnection>(db.connectionString());
    connection->open();
    return connection;
}

// Only the organisation size, the candidate count and the generation differ from the generator's
// defaults; generation 2 is the one the parameterised test pairs with version 3.00 and
// six-character site codes.
Options withSize(OrgSize size, std::int64_t candidates, int generation = 2)
{
    Options options;
    options.orgSize = size;
    options.candidates = candidates;
    options.generation = generation;
    return options;
}

TEST(DemoDb, SettingsVersionAndRootReadBackAsGbk)
{
    DemoDb db;
    auto owned = openDb(db);
    auto& connection = *owned;
    const Rows settings = queryRows(connection, "select ParamName, ParamValue from t_setting order by ParamName");
    // Listed in ParamName order because the query sorts by it.
    const Rows expected{{"date", "2026-09-20"}, {"dm", "11"}, {"jb", "1"}, {"kc", "1"}, {"time", "09:00"}};
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(queryRows(connection, "select dbversion from t_version"), Rows{{"3.00"}});
    EXPECT_EQ(queryRows(connection, "select dwmc from t_scbjg where jb=0 "), Rows{{g("全国")}});
    // The default database holds only three provinces, not the whole country.
    EXPECT_EQ(queryRows(connection, "select dm,dwmc from v_ssjg order by dm"),
              (Rows{{"11", g("北京市")}, {"13", g("河北省")}, {"44", g("广东省")}}));
}

TEST(DemoDb, SettingsWithoutValueHaveNoRowAndVersionCanBeReplaced)
{
    Options options = DemoDb::smallOptions();
    // A setting with no value leaves no row at all rather than an empty one, so kc is missing from
    // the rows expected below.
    options.settings.kc.reset();
    options.settings.jb = "x";
    options.settings.date = g("二〇二六年");
    options.dbversion = "10.00";
    DemoDb db(options);
    auto owned = openDb(db);
    auto& connection = *owned;
    EXPECT_EQ(queryRows(connection, "select ParamName, ParamValue from t_setting order by ParamName"),
              (Rows{{"date", g("二〇二六年")}, {"dm", "11"}, {"jb", "x"}, {"time", "09:00"}}));
    EXPECT_EQ(queryRows(connection, "select dbversion from t_version"), Rows{{"10.00"}});
}

TEST(DemoDb, FullCountryHasEveryProvinceAndConsistentCodes)
{
    DemoDb db(withSize(OrgSize::Full, 0));
    auto owned = openDb(db);
    auto& connection = *owned;
    const Rows provinces = queryRows(connection, "select dm,dwmc from v_ssjg order by dm");
    // The whole country's size is checked first, so that the lookups below fail on a missing
    // province rather than a short list.
    ASSERT_EQ(provinces.size(), 34u);
    const std::set<std::pair<std::string, std::string>> some{
        {"11", g("北京市")}, {"44", g("广东省")},         {"65", g("新疆维吾尔自治区")},
        {"71", g("台湾省")}, {"81", g("香港特别行政区")}, {"82", g("澳门特别行政区")}};
    for (const auto& [code, name] : some) {
        EXPECT_NE(std::find(provinces.begin(), provinces.end(), std::vector<ado::FieldValue>{code, name}),
                  provinces.end())
            << code;
    }
    EXPECT_GT(queryCount(connection, "select count(*) from v_dsjg"), 400);
    EXPECT_GT(queryCount(connection, "select count(*) from v_kdjg"), 2500);
    // Every city lies in a province, every site in a city of its own province.
    EXPECT_EQ(queryCount(connection, "select count(*) from v_dsjg where length(dm)<>4 or "
                                     "substr(dm,1,2) not in (select dm from v_ssjg)"),
              0);
    EXPECT_EQ(queryCount(connection, "select count(*) from v_kdjg where length(dm)<>6 or "
                                     "substr(dm,1,2)<>substr(szds,1,2) or szds not in (select dm from v_dsjg)"),
              0);
    // A code grouped more than once would mean two sites collapsed into one code.
    EXPECT_EQ(queryCount(connection, "select count(*) from (select dm from v_kdjg group by dm having count(*)>1)"), 0);
    // Pins one known code to its name, which also fixes how codes are assigned to sites.
    EXPECT_EQ(queryRows(connection, "select dwmc from v_kdjg where dm='130101'"), Rows{{g("石家庄第一中学考点")}});
}

// One generation's expectations: the version string it writes and the length of its site codes.
struct GenerationCase {
    int generation;
    const char* dbversion;
    int siteCodeLength;
};

// Lets gtest name each case by its generation instead of dumping the struct's bytes.
void PrintTo(const GenerationCase& c, std::ostream* out)
{
    *out << "generation " << c.generation;
}

class DemoDbGeneration : public testing::TestWithParam<GenerationCase> {};

TEST_P(DemoDbGeneration, AdmissionNumbersCarryTheSiteCode)
{
    const auto [generation, dbversion, siteLength] = GetParam();
    DemoDb db(withSize(OrgSize::Full, 3000, generation));
    auto owned = openDb(db);
    auto& connection = *owned;
    // The expected length is spliced into the SQL as text, e.g. "6" for generation 2, so the same
    // queries check both layouts.
    const std::string len = std::to_string(siteLength);
    EXPECT_EQ(queryRows(connection, "select dbversion from t_version"), Rows{{dbversion}});
    EXPECT_EQ(queryCount(connection, "select count(*) from v_kdjg where length(dm)<>" + len), 0);
    // Admission numbers stay 15 characters in both generations; only the width of the site code
    // inside them changes.
    EXPECT_EQ(queryCount(connection, "select count(*) from t_omr where length(zkzh)<>15"), 0);
    // Every one of the 3000 candidates asked for has a number starting with '4'.
    EXPECT_EQ(queryCount(connection, "select count(*) from t_omr where zkzh like '4%'"), 3000);
    // Positions 5 on hold the code of an exam site of the province in positions 5 and 6.
    EXPECT_EQ(queryCount(connection,
                         "select count(*) from t_omr where substr(zkzh,5," + len + ") not in (select dm from v_kdjg)"),
              0);
    // The older layout allows 99 sites per province; none may be cut off silently into another code.
    EXPECT_EQ(queryCount(connection, "select count(*) from (select dm from v_kdjg group by dm having count(*)>1)"), 0);
    // Numbers not starting with '4' are exactly the extra rows the summary reports as otherLevels,
    // and there are at least three of them.
    EXPECT_EQ(queryCount(connection, "select count(*) from t_omr where zkzh not like '4%'"), db.summary().otherLevels);
    EXPECT_GE(db.summary().otherLevels, 3);
}

// Generation 2 writes version 3.00 with six-character site codes; generation 1 writes 2.50 with
// four-character ones.
INSTANTIATE_TEST_SUITE_P(Generations, DemoDbGeneration,
                         testing::Values(GenerationCase{2, "3.00", 6}, GenerationCase{1, "2.50", 4}));

TEST(DemoDb, SummaryCountsMatchTheRows)
{
    DemoDb db(withSize(OrgSize::Full, 5000));
    auto owned = openDb(db);
    auto& connection = *owned;
    const auto& summary = db.summary();
    // A comparison with null is not true, so upper(qk)<>'Q' alone would drop rows whose qk is
    // null; the or keeps them listed. Upper makes a lower-case 'q' count as absent too.
    const std::string listed = "select count(*) from t_omr where zkzh like '4%' and (upper(qk)<>'Q' or qk is null)";
    // A score counts only when it is neither null nor an empty string.
    const std::string scored = " and tttt is not null and tttt<>''";

    struct Case {
        int level;
        std::string code;
        std::string where;
    };
    // One case per level: 0 the whole country under "00", 1 a province by positions 5 and 6, 2 a
    // city through its sites' szds, 3 a single site by positions 5 to 10.
    const Case cases[] = {
        {0, "00", ""},
        {1, "11", " and substr(zkzh,5,2)='11'"},
        {1, "44", " and substr(zkzh,5,2)='44'"},
        {2, "1108", " and substr(zkzh,5,6) in (select dm from v_kdjg where szds='1108')"},
        {3, "110101", " and substr(zkzh,5,6)='110101'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto counts = summary.counts(c.level, c.code);
        // A count of zero would make the comparison below pass without checking anything.
        EXPECT_GT(counts.listed, 0);
        EXPECT_EQ(counts.listed, queryCount(connection, listed + c.where));
        EXPECT_EQ(counts.scored, queryCount(connection, listed + c.where + scored));
    }
    EXPECT_EQ(summary.absent, queryCount(connection, "select count(*) from t_omr where upper(qk)='Q'"));
    // The capital holds a good share, so the demo installation opens on a real list.
    EXPECT_GT(summary.counts(1, "11").listed * 10, summary.counts(0, "00").listed);
    // About three in ten scored, a few absent.
    const double scoredShare =
        static_cast<double>(summary.counts(0, "00").scored) / static_cast<double>(summary.counts(0, "00").listed);
    EXPECT_GT(scoredShare, 0.2);
    EXPECT_LT(scoredShare, 0.4);
    EXPECT_GT(summary.absent, 0);
}

// Whatever the size asked for, the whole country's sites hold what real sites hold, tens to a few
// hundred candidates, not a handful each; a few are absent and a few scores are above the
// maximum of 40, so that the window shows them.
TEST(DemoDb, SitesOfRealisticSizeWithAbsencesAndScoresAboveTheMaximum)
{
    // A small and a large run, so that site sizes are shown not to scale with the count asked for.
    for (const std::int64_t candidates : {2000, 20000}) {
        SCOPED_TRACE(candidates);
        DemoDb db(withSize(OrgSize::Full, candidates));
        auto owned = openDb(db);
        auto& connection = *owned;
        std::vector<std::int64_t> sizes;
        for (const auto& [code, counts] : db.summary().sites)
            sizes.push_back(counts.listed);
        std::sort(sizes.begin(), sizes.end());
        ASSERT_FALSE(sizes.empty());
        // The middle of the sorted sizes, e.g. index 2 of five sites.
        const std::int64_t median = sizes[sizes.size() / 2];
        EXPECT_GE(median, 30);
        EXPECT_LE(median, 300);
        EXPECT_LE(sizes.back(), 400);
        // The capital's list shows several sites, each a real one.
        EXPECT_GE(queryCount(connection, "select count(distinct substr(zkzh,5,6)) from t_omr where "
                                         "substr(zkzh,5,2)='11'"),
                  2);
        EXPECT_GT(db.summary().absent, 0);
        EXPECT_GT(queryCount(connection, "select count(*) from t_omr where zkzh like '4%' and tttt<>'' and "
                                         "cast(tttt as real)>40"),
                  0);
        // Scores above the maximum stay under one in twenty of those scored: with 600 scored,
        // fewer than 30.
        EXPECT_LT(queryCount(connection, "select count(*) from t_omr where zkzh like '4%' and tttt<>'' and "
                                         "cast(tttt as real)>40") *
                      20,
                  db.summary().counts(0, "00").scored);
    }
}

TEST(DemoDb, SamplesAreWhatTheyClaim)
{
    DemoDb db;
    auto owned = openDb(db);
    auto& connection = *owned;
    const auto& s = db.summary().samples;
    // A left join, so a candidate with no t_bm row still yields one row, with a null name.
    auto row = [&](const demodb::Candidate& c) {
        return queryRows(connection, "select o.tttt, o.qk, b.xm from t_omr o left join t_bm b on b.zkzh=o.zkzh "
                                     "where o.zkzh=" +
                                         quoted(c.zkzh));
    };
    struct Case {
        const char* what;
        const demodb::Candidate& candidate;
        ado::FieldValue score;
        ado::FieldValue qk;
        bool named;
    };
    // The cases tell a null score apart from an empty one, and an upper-case absence mark from a
    // lower-case one.
    const Case cases[] = {
        {"unscored", s.unscored, std::nullopt, std::nullopt, true},
        {"scored", s.scored, "35", std::nullopt, true},
        {"scoredHalf", s.scoredHalf, "27.5", std::nullopt, true},
        {"absentUpper", s.absentUpper, std::nullopt, "Q", true},
        {"absentLower", s.absentLower, std::nullopt, "q", true},
        {"unregistered", s.unregistered, std::nullopt, std::nullopt, false},
        {"emptyScore", s.emptyScore, "", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.candidate.zkzh.size(), 15u);
        EXPECT_EQ(c.candidate.zkzh.substr(0, 6), "426111");
        const Rows rows = row(c.candidate);
        ASSERT_EQ(rows.size(), 1u);
        // FieldValue compares as an optional, so null and "" are different here.
        EXPECT_EQ(rows[0][0], c.score);
        EXPECT_EQ(rows[0][1], c.qk);
        EXPECT_EQ(rows[0][2].has_value(), c.named);
        // The name read back equals the sample's own name, null for the unregistered one.
        EXPECT_EQ(rows[0][2], c.candidate.name);
    }
    ASSERT_EQ(s.otherLevel.zkzh.size(), 15u);
    // Unlike the '4' numbers counted as listed in the other tests, this sample belongs to another
    // level, yet it still has its row.
    EXPECT_EQ(s.otherLevel.zkzh[0], '1');
    EXPECT_EQ(row(s.otherLevel).size(), 1u);
    // Names are Chinese: two or more characters of two bytes each.
    ASSERT_TRUE(s.unscored.name);
    EXPECT_GE(s.unscored.name->size(), 4u);
    EXPECT_EQ(s.unscored.name->size() % 2, 0u);
    // The first byte lies outside ASCII, so the name is not plain Latin text.
    EXPECT_GE(static_cast<unsigned char>((*s.unscored.name)[0]), 0x81);
}

// Every candidate with its registration, then every organisation, each in a fixed order, so two
// databases compare row for row.
Rows everything(ado::TADOConnection& connection)
{
    Rows rows = queryRows(connection, "select o.*, b.* from t_omr o left join t_bm b on b.zkzh=o.zkzh order by o.zkzh");
    const Rows orgs = queryRows(connection, "select * from t_scbjg order by jb, dm");
    rows.insert(rows.end(), orgs.begin(), orgs.end());
    return rows;
}

TEST(DemoDb, SameSeedSameDatabaseOtherSeedOtherPeople)
{
    Options options = DemoDb::smallOptions();
    DemoDb first(options);
    DemoDb second(options);
    options.seed = 2;
    DemoDb third(options);
    auto a = openDb(first);
    auto b = openDb(second);
    auto c = openDb(third);
    EXPECT_EQ(everything(*a), everything(*b));
    // A different seed changes the content somewhere in these rows.
    EXPECT_NE(everything(*a), everything(*c));
    // The seed changes who the candidates are, not where they sit.
    const std::string numbers = "select zkzh from t_omr order by zkzh";
    // Admission numbers, and with them the sites, stay the same across seeds; only the people
    // differ.
    EXPECT_EQ(queryRows(*a, numbers), queryRows(*c, numbers));
}

TEST(DemoDb, ReplacesAnExistingFileAndRefusesAMissingFolder)
{
    TempDir dir;
    const auto file = dir / "exam.sqlite";
    demodb::create(file, withSize(OrgSize::Small, 50));
    // The second run with 20 candidates replaces the first file's 50 rather than adding to it.
    demodb::create(file, withSize(OrgSize::Small, 20));
    // Opened directly from the path, converted to GBK for the connection string, rather than
    // through a DemoDb.
    ado::TADOConnection connection("Provider=SQLite;Data Source=" + gbk::fromUtf8(file.string()));
    connection.open();
    EXPECT_EQ(queryCount(connection, "select count(*) from t_omr where zkzh like '4%'"), 20);

    // The generator does not create missing folders; it throws instead.
    EXPECT_THROW(demodb::create(dir / "no" / "such" / "folder.sqlite", withSize(OrgSize::Small, 5)), Exception);
}

TEST(DemoDb, AFailedRunLeavesTheExistingFileAndNoPartOfItself)
{
    TempDir dir;
    const auto file = dir / "exam.sqlite";
    demodb::create(file, withSize(OrgSize::Small, 20));
    // More candidates than a site's running number can count.
    EXPECT_THROW(demodb::create(file, withSize(OrgSize::Small, 10'000'000)), Exception);
    // Only the earlier file remains in the folder: the failed run leaves no file of its own
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    ado::TADOConnection connection("Provider=SQLite;Data Source=" + gbk::fromUtf8(file.string()));
    connection.open();
    // The earlier file still holds its 20 candidates, untouched by the failed run.
    EXPECT_EQ(queryCount(connection, "select count(*) from t_omr where zkzh like '4%'"), 20);
}

} // namespace
} // namespace skorvin::test
