// Keying in one score: the two boxes' key filters, finding the candidate in the
// list, the checks on the score and the save.
#include "ui/score/frmSkorvin_UNIT.hpp"

#include "exam/CandidateOrganisation.hpp"
#include "exam/ScoreEntry.hpp"
#include "platform/Text.hpp"
#include "ui/common/GbkText.hpp"
#include "ui/common/HandlerGuard.hpp"
#include "ui/grid/TDataGrid.hpp"
#include "ui/seams/Dialogs.hpp"
#include "ui/widgets/BusyCursor.hpp"
#include "ui/widgets/TRadioGroup.hpp"

#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace skorvin::ui {

namespace {

std::string boxText(const QLineEdit* box)
{
    return toGbk(box->text());
}

// What the operator reads when a number is not in the list shown, and what to do about it; while
// verifying, a stored score is not named.
QString notFoundText(const exam::MissingCandidate& missing, const std::string& number, const exam::OrgTree& tree,
                     bool verifying)
{
    using Kind = exam::MissingCandidate::Kind;
    const QString shown = toQString(text::trim(number));
    switch (missing.kind) {
    case Kind::Hidden:
        if (missing.scored && verifying)
            return QStringLiteral("准考证号 %1 的考生已登分。“显示”选“未登分”时不列出已登分的考生，"
                                  "请在“显示”中选“已登分”或“所有”。")
                .arg(shown);
        if (missing.scored)
            return QStringLiteral("准考证号 %1 的考生已登分，分数为 %2。“显示”选“未登分”时不列出已登分的考生，"
                                  "请在“显示”中选“已登分”或“所有”。")
                .arg(shown, missing.stored.empty() ? QStringLiteral("（空）") : toQString(missing.stored));
        return QStringLiteral("准考证号 %1 的考生尚未登分。“显示”选“已登分”时不列出未登分的考生，"
                              "请在“显示”中选“未登分”或“所有”。")
            .arg(shown);
    case Kind::Elsewhere:
        return QStringLiteral("准考证号 %1 的考生属于“%2”，不在当前列表中。请在机构列表中选择该机构。")
            .arg(shown, toQString(tree.node(missing.organisation).text));
    case Kind::Absent:
        return QStringLiteral("准考证号 %1 的考生记为缺考（属于“%2”），缺考的考生不在任何列表中，不能登分。"
                              "如试卷上有分数，请核对缺考记录。")
            .arg(shown, missing.organisation >= 0 ? toQString(tree.node(missing.organisation).text) : QString());
    case Kind::Nowhere:
        break;
    }
    return QStringLiteral("您输入的考生准考证号码不存在！请确认后重新输入！");
}

} // namespace

// Runs the box's key filter on a key. A filter that fails has shown its own box, and Enter is
// used up by the filter itself: neither reaches the box, and neither beeps.
KeyFilteredBox::Verdict TfrmSkorvin::filterKey(QLineEdit* box, const QString& textBefore, char typed)
{
    using Verdict = KeyFilteredBox::Verdict;
    std::optional<char> result; // set only when the filter ran to its end
    runGuarded([&] {
        char key = typed;
        if (box == edtZKZ)
            edtZKZKeyPress(key);
        else
            edtFSKeyPress(toGbk(textBefore), key);
        result = key;
    });
    // Enter in the score box is the same action as 确定.
    if (box == edtFS && result == exam::kEnter)
        saveScore();
    if (!result || *result == exam::kEnter)
        return Verdict::Handled;
    return *result == exam::kNoKey ? Verdict::Refuse : Verdict::Take;
}

void TfrmSkorvin::edtZKZKeyPress(char& key)
{
    key = exam::filterAdmissionKey(key);
    if (key != exam::kEnter || !LocateCandidate(OfferHidden::Yes))
        return;
    // A number found moves the focus on to the score box, which shows that candidate's own
    // score, so that a score never carries over from one candidate to another.
    edtFS->setText(scoreBoxText(*session_.current()));
    focusAndSelect(edtFS);
}

void TfrmSkorvin::edtFSKeyPress(const std::string& textBefore, char& key)
{
    // The settings are asked for on every key (and read again when the file may have changed),
    // so a change in the settings dialog applies to the very next one.
    key = session_.filterScoreKey(textBefore, key);
}

bool TfrmSkorvin::LocateCandidate(OfferHidden offerHidden)
{
    note({});
    DataGrid1->unmarkCurrentRow();
    const std::string number = boxText(edtZKZ);
    if (!session_.locate(number) && !explainNotFound(number, offerHidden)) {
        focusAndSelect(edtZKZ);
        return false;
    }
    focusAndSelect(edtFS);
    DataGrid1->markCurrentRow();
    showLocated(*session_.current());
    return true;
}

bool TfrmSkorvin::explainNotFound(const std::string& number, OfferHidden offerHidden)
{
    // Set before the statement runs, so that its failure's error box also leaves the focus here.
    focusAndSelect(edtZKZ);
    const exam::MissingCandidate missing = session_.explainMissing(number, orgTree_);
    const QString why = notFoundText(missing, number, orgTree_, verifying_);
    if (missing.kind != exam::MissingCandidate::Kind::Hidden || offerHidden == OfferHidden::No) {
        ShowInfo(why);
        return false;
    }
    // Picking up a sheet keyed halfway: Enter shows every candidate and goes on to this one.
    if (!Replaceable<Dialogs>::inForce().ask(ownerWindow(), QStringLiteral("确认"),
                                             why + QStringLiteral("\n\n是否改为显示“所有”并转到该考生？"), true))
        return false;
    RadioGroup1->setItemIndex(kShowAll);
    return session_.locate(number);
}

void TfrmSkorvin::showLocated(const exam::ScoreEntrySession::Candidate& candidate)
{
    const int organisation = exam::candidateOrganisation(orgTree_, session_.state().SiteCodeLen, candidate.number);
    QString shown = toQString(text::trim(candidate.name));
    if (organisation >= 0)
        shown += QStringLiteral("　") + toQString(orgTree_.node(organisation).text);
    lblCandidate->setText(shown);
    lblCandidate->setToolTip(shown);
}

void TfrmSkorvin::entryBoxEscape()
{
    // In 分数 Esc takes back what was typed: the located candidate's score as the list holds it.
    if (focusWidget() == edtFS) {
        if (const auto candidate = session_.current())
            edtFS->setText(scoreBoxText(*candidate));
        edtFS->selectAll();
    } else if (focusWidget() == edtZKZ) {
        edtZKZ->selectAll();
    }
}

bool TfrmSkorvin::ValidateEntry()
{
    using Check = exam::ScoreEntrySession::Check;
    switch (session_.validate(boxText(edtZKZ), boxText(edtFS))) {
    case Check::Ok:
        return true;
    case Check::NumberMissing:
        ShowInfo(QStringLiteral("请输入准考证号码！"));
        focusAndSelect(edtZKZ);
        break;
    case Check::ScoreMissing:
        ShowInfo(QStringLiteral("请输入分数！"));
        edtFS->setFocus(Qt::OtherFocusReason);
        break;
    case Check::ScoreMalformed:
        ShowError(QStringLiteral("您输入的分数格式不正确！请重新输入！"));
        focusAndSelect(edtFS);
        break;
    case Check::AboveMaximum:
        ShowError(QStringLiteral("您输入的分数大于了满分值！请重新输入！"));
        focusAndSelect(edtFS);
        break;
    }
    return false;
}

void TfrmSkorvin::saveScore()
{
    runGuarded([this] { verifying_ ? verifyScore() : spbtnSaveClick(); });
    // The save is the moment to hear that journaling is off.
    tellJournalOff();
}

void TfrmSkorvin::spbtnSaveClick()
{
    using Kind = exam::ScoreEntrySession::ChangeOutcome::Kind;
    if (!ValidateEntry() || !LocateCandidate())
        return;
    // The saved row may leave the list at once (未登分): whom the score went to is named afterwards.
    const exam::ScoreEntrySession::Candidate saved = *session_.current();
    const std::string score = exam::scoreTextToStore(boxText(edtFS));
    const auto outcome = askThenReplace(
        [this](const auto& replacing) { return session_.storeCurrent(boxText(edtFS), replacing); },
        [&score, &saved](const exam::ScoreEntrySession::ChangeOutcome& conflict) {
            return QStringLiteral("考生 %1 在数据库中的分数已是 %2，与列表不同。"
                                  "是否用 %3 替换 %2？")
                .arg(personText(conflict.number, saved.name), scoreText(conflict.stored), toQString(score));
        });
    switch (outcome.kind) {
    case Kind::Applied:
        DataGrid1->markCurrentRow();
        LoadRecordToEdits();
        note(QStringLiteral("已保存：%1 %2").arg(personText(saved.number, saved.name), toQString(score)));
        return;
    case Kind::Conflict:
        // The operator kept the score another operator stored.
        session_.keepStoredScore(outcome.stored);
        focusAndSelect(edtFS);
        return;
    case Kind::InexactNumber:
        ShowError(
            QStringLiteral("准考证号 %1 含有无法转换的字符，不能保存该考生的分数！").arg(toQString(outcome.number)));
        break;
    case Kind::Gone:
        // The candidate left the database after the list was read: nothing was stored, and
        // the next number is what comes now.
        ShowError(QStringLiteral("未能保存：数据库中没有该考生"));
        break;
    }
    focusAndSelect(edtZKZ);
}

exam::ScoreEntrySession::ChangeOutcome TfrmSkorvin::askThenReplace(const ScoreChanger& change,
                                                                   const ConflictQuestion& question)
{
    using Kind = exam::ScoreEntrySession::ChangeOutcome::Kind;
    // A change may wait on a row another session holds, up to the command time-out.
    const auto run = [&change](const std::optional<std::string>& replacing) {
        const BusyCursor busy;
        return change(replacing);
    };
    auto outcome = run(std::nullopt);
    // Nobody's score is replaced without the operator's Yes to exactly that score; No is the
    // default. A score stored while the question was open is asked about in turn.
    while (outcome.kind == Kind::Conflict &&
           Replaceable<Dialogs>::inForce().ask(ownerWindow(), QStringLiteral("确认"), question(outcome), false))
        outcome = run(outcome.stored);
    return outcome;
}

QString TfrmSkorvin::scoreText(const ado::FieldValue& score)
{
    return score && !score->empty() ? toQString(*score) : QStringLiteral("（空）");
}

QString TfrmSkorvin::personText(const std::string& number, const std::string& name)
{
    const std::string shownName = text::trim(name);
    return shownName.empty() ? toQString(number) : toQString(number + " " + shownName);
}

void TfrmSkorvin::note(const QString& text)
{
    StatusNote->setText(text);
}

} // namespace skorvin::ui
