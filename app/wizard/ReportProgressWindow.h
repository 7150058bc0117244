#pragma once
// The report progress window: a small window without caption buttons, a text and a bar from 0 to
// 100, centred on the screen at a third of its height; the pointer is the hourglass while it shows.
#include "common/ProgressSink.h"

#include <QWidget>

namespace tarnsize {

class ReportProgressWindow final : public QWidget, public ProgressSink {
    Q_OBJECT
public:
    explicit ReportProgressWindow(QWidget* parent = nullptr);

    void showProgress(const QString& text) override;
    void stepProgress(double fraction) override;
    void hideProgress() override;
};

}  // namespace tarnsize
