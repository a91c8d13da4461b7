/*
 * Implements the recording report windows. Each progress object counts itself in open_ while it
 * lives and logs every page it is told of into the building list or the printing list. Once the
 * cancel page arrives it refuses that page and every later one. preview keeps the pages and then
 * runs the test's hook. The find and print dialogs log what they were opened on and pop the next
 * queued answer, or return nothing when the queue is empty. The constructor installs this object,
 * and the destructor puts back whatever was in force before it.
 */
#include "gui/RecordingReportWindows.hpp"

#include "ui/preview/Printers.hpp"

namespace skorvin::test {

// A friend of RecordingReportWindows, so it can read cancelAt_ and keep open_ up to date; it must
// not outlive its owner, whose page list it also holds by reference.
class RecordedProgress final : public ui::BuildProgress {
public:
    RecordedProgress(RecordingReportWindows& owner, std::vector<int>& pages) : owner_(owner), pages_(pages)
    {
        ++owner_.open_;
    }
    ~RecordedProgress() override { --owner_.open_; }
    RecordedProgress(const RecordedProgress&) = delete;
    RecordedProgress& operator=(const RecordedProgress&) = delete;

    bool pageBegins(int page) override
    {
        pages_.push_back(page);
        // Cancelling sticks: with cancelAt_ 3, pages 1 and 2 return true, while page 3 and any
        // later page return false, yet every page is still recorded.
        cancelled_ = cancelled_ || page == owner_.cancelAt_;
        return !cancelled_;
    }

private:
    RecordingReportWindows& owner_;
    std::vector<int>& pages_;
    bool cancelled_ = false;
};

// The implementation in force is taken before installing, so that the destructor can restore it;
// nested recorders must therefore be destroyed in reverse order.
RecordingReportWindows::RecordingReportWindows() : previous_(&ui::Replaceable<ui::ReportWindows>::inForce())
{
    ui::Replaceable<ui::ReportWindows>::install(this);
}

RecordingReportWindows::~RecordingReportWindows()
{
    ui::Replaceable<ui::ReportWindows>::install(previous_);
}

std::unique_ptr<ui::BuildProgress> RecordingReportWindows::openProgress(QWidget*)
{
    return std::make_unique<RecordedProgress>(*this, progressPages_);
}

std::unique_ptr<ui::BuildProgress> RecordingReportWindows::openPrintProgress(QWidget*)
{
    return std::make_unique<RecordedProgress>(*this, printProgressPages_);
}

void RecordingReportWindows::preview(QWidget* owner, report::BuiltReport pages, report::TReport* source)
{
    // The preview is stored before the hook runs, so the hook already sees it in previews().
    previews_.push_back({owner, std::move(pages), source});
    if (whilePreviewing_)
        whilePreviewing_();
}

std::optional<ui::FindChoice> RecordingReportWindows::chooseFind(QWidget*, const ui::FindChoice& initial)
{
    findRequests_.push_back(initial);
    if (findAnswers_.empty())
        return std::nullopt;
    ui::FindChoice answer = findAnswers_.front();
    findAnswers_.pop_front();
    return answer;
}

std::optional<ui::PrintChoice> RecordingReportWindows::choosePrint(QWidget*, const std::vector<ui::Printer*>& printers,
                                                                   int current)
{
    // Only the printer names and the current index are kept, so a request stays readable after the
    // printers are gone.
    PrintRequest request{{}, current};
    for (const ui::Printer* printer : printers)
        request.printers << printer->name();
    printRequests_.push_back(request);
    if (printAnswers_.empty())
        return std::nullopt;
    ui::PrintChoice answer = printAnswers_.front();
    printAnswers_.pop_front();
    return answer;
}

} // namespace skorvin::test
