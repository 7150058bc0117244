#pragma once
// The graph commands of step 9 ("View Hydrograph", "View Rainfall", "View Cumulative  Runoff Volume")
// and the "Graph" window they open: series 1, 2 or 3 of the run's "temp.tsf" with its titles, shown
// modally. The window is kept (hidden) between graphs and unloaded when the step is left.
#include <QWidget>

#include <array>

class QPushButton;

namespace tarnsize {

class GraphResultsWindow;
class WizardHost;

class GraphCommandsWidget final : public QWidget {
    Q_OBJECT
public:
    explicit GraphCommandsWidget(WizardHost& host, QWidget* parent = nullptr);
    ~GraphCommandsWidget() override;

    // The start-up state of the commands for the current distributor (see WizardPage::initForm).
    void initForm(bool startingUp);
    // Redraws the commands from the project (enabled states after a run).
    void refresh();
    // Closes the results graph window (its tag set to "Unload" first); nothing when none is open.
    void closeGraphWindow();

    // Shows series `series` (1 to 3) in the graph window, modally (the handler of the three buttons).
    void showGraph(int series);

    // The graph window, or null before the first graph and after closeGraphWindow().
    GraphResultsWindow* graphWindow() const { return window_; }
    QPushButton* button(int series) const { return buttons_[static_cast<size_t>(series - 1)]; }

private:
    WizardHost& host_;
    std::array<QPushButton*, 3> buttons_{};
    GraphResultsWindow* window_ = nullptr;
    bool used_ = false;
};

} // namespace tarnsize
