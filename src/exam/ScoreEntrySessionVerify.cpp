// Re-keying a score blind (复核): the comparison with the stored score and its adjudication.
#include "exam/ScoreEntry.hpp"
#include "exam/ScoreEntrySession.hpp"
#include "platform/Exception.hpp"
#include "platform/Text.hpp"

namespace skorvin::exam {

// Checks run in a fixed order, each returning early: an inexact number, then a missing row (Gone),
// then a blank stored score (NotEntered), then a different score (Differs). Only a match journals
// and confirms. The keyed field is filled first, so every outcome carries it.
ScoreEntrySession::VerifyOutcome ScoreEntrySession::verifyCurrent(const std::string& scoreBoxText)
{
    using Kind = VerifyOutcome::Kind;
    VerifyOutcome outcome{Kind::Verified, Main_AdoSet.fieldText("zkzh"), {}, scoreTextToStore(scoreBoxText)};
    // A number shown with "?" for what GBK cannot hold could name another candidate.
    if (!Main_AdoSet.fieldTextExact("zkzh")) {
        outcome.kind = Kind::InexactNumber;
        return outcome;
    }
    ado::TADOConnection* connection = Save_ADOQ.connection();
    if (!connection)
        throw EDatabaseError(Save_ADOQ.name() + ": Missing Connection or ConnectionString");
    // Read as the save's compare-and-set reads it: what the database holds now, not the list.
    const auto stored = readStoredValue(*connection, outcome.number);
    if (!stored) {
        outcome.kind = Kind::Gone;
        return outcome;
    }
    // A NULL score becomes the empty text here, so NULL and blank both end as NotEntered below.
    outcome.stored = stored->value_or("");
    if (text::trim(outcome.stored).empty()) {
        outcome.kind = Kind::NotEntered;
        return outcome;
    }
    if (!sameScore(outcome.keyed, outcome.stored)) {
        outcome.kind = Kind::Differs;
        return outcome;
    }
    confirmStored(JournalEvent::Action::Verify, outcome);
    return outcome;
}

ScoreEntrySession::ChangeOutcome ScoreEntrySession::adjudicate(const VerifyOutcome& differs, Adjudication choice,
                                                               const std::optional<std::string>& replacing)
{
    // Keep writes nothing. The outcome reports the stored score as the one that stands.
    if (choice == Adjudication::Keep) {
        confirmStored(JournalEvent::Action::Keep, differs);
        return {ChangeOutcome::Kind::Applied, differs.number, differs.stored};
    }
    // The event starts as Refused with no before. It is the pattern the write journals, together
    // with what came of it.
    const JournalEvent event{JournalEvent::Action::Adopt,
                             JournalEvent::Outcome::Refused,
                             organisation_,
                             differs.number,
                             {},
                             differs.keyed,
                             {}};
    // The compare-and-set runs over replacing once the operator accepted a Conflict's score, and
    // otherwise over the score the comparison read. The counts always move from differs.stored,
    // the score they counted.
    const ChangeOutcome outcome =
        writeScore(event, {differs.number, replacing.value_or(differs.stored), differs.keyed}, differs.stored);
    // Only an applied write confirms the keyed score. After a Conflict or Gone the candidate stays
    // unconfirmed, and the operator can adjudicate again.
    if (outcome.kind == ChangeOutcome::Kind::Applied)
        confirm(differs.number, differs.keyed);
    return outcome;
}

bool ScoreEntrySession::verified(const std::string& number, const std::string& score)
{
    // A blank score never counts as verified, even when a blank was once confirmed.
    if (text::trim(score).empty())
        return false;
    const auto confirmed = verifications_->confirmed(number);
    return confirmed && sameScore(*confirmed, score);
}

void ScoreEntrySession::countVerified(bool on)
{
    countingVerified_ = on;
    // Turning on reads the verified counts at once; turning off clears them.
    if (on)
        readVerifiedProgress();
    else
        verifiedProgress_.clear();
}

void ScoreEntrySession::readVerifiedProgress()
{
    try {
        verifiedProgress_.read(
            *state_.HostConnection, verifications_->confirmedScores(),
            [this](const std::string& number, const std::string& stored) { return verified(number, stored); });
    } catch (const std::exception&) {
        // As the entered counts: an aid the window works on without.
        verifiedProgress_.clear();
    }
}

void ScoreEntrySession::scoreMoved(const std::string& number, const ado::FieldValue& before,
                                   const ado::FieldValue& after)
{
    // The entered counts always follow. The verified counts move by comparing verified() before
    // and after: a candidate confirmed at 85 and then saved as 90 gives true then false, so it
    // leaves the verified count.
    progress_.scoreChanged(number, before, after);
    // Outside 复核 nothing counts verifications, and the journal's are not read for a save.
    if (verifiedProgress_.active())
        verifiedProgress_.candidateChanged(number, verified(number, before.value_or("")),
                                           verified(number, after.value_or("")));
}

void ScoreEntrySession::confirm(const std::string& number, const std::string& score)
{
    // was is taken before the confirm, so a candidate already confirmed at this score passes true
    // to true and is not counted twice.
    const bool was = verified(number, score);
    verifications_->confirm(number, score);
    verifiedProgress_.candidateChanged(number, was, true);
}

void ScoreEntrySession::confirmStored(JournalEvent::Action action, const VerifyOutcome& compared)
{
    journal_.record(
        {action, JournalEvent::Outcome::Saved, organisation_, compared.number, compared.stored, compared.keyed, {}});
    // The stored score is confirmed, not the keyed one. For Verify the two match as numbers, and
    // for Keep the stored score is what stands.
    confirm(compared.number, compared.stored);
    followStored(compared.stored);
}

void ScoreEntrySession::followStored(const std::string& stored)
{
    // The comparison is on text, so a row that differs from stored only in spelling is rewritten
    // to the stored text.
    if (Main_AdoSet.fieldText("tttt") != stored)
        putListScore(stored);
}

} // namespace skorvin::exam
