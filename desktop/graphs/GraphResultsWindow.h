#pragma once
// The "Graph" window: the graph control showing one result series, "Print..." and the zoom tip.
// Closing it by its title bar only hides it (the control keeps its read file) unless its tag is
// "Unload"; the design summary unloads it when the step is left.
#include <QDialog>

#include <functional>

class QLabel;
class QPrinter;
class QPushButton;

namespace plotmere {
class SGraphCtl;
}

namespace tarnsize {

class MessageSink;

class GraphResultsWindow final : public QDialog {
    Q_OBJECT
public:
    // Designed 10050 by 7185 twips (15 twips per pixel).
    static constexpr int kDesignedWidth = 670;  // px
    static constexpr int kDesignedHeight = 479; // px

    explicit GraphResultsWindow(MessageSink* messages, QWidget* parent = nullptr);

    plotmere::SGraphCtl* graph() const { return graph_; }
    // "Unload" when the window may really close, else empty.
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Where "Print..." prints: by default the graph control asks with the printer dialog; a chooser
    // set here fills a printer itself (false = cancelled: nothing is printed).
    std::function<bool(QPrinter&)> choosePrinter;

    QPushButton* printButton() const { return print_; }
    QLabel* zoomTips() const { return zoomTips_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void printGraph();

    plotmere::SGraphCtl* graph_;
    QPushButton* print_;
    QLabel* zoomTips_;
    QString tag_;
    MessageSink* messages_;
};

} // namespace tarnsize
