#include "desktop/run/EngineProgressDialog.h"

#include "core/common/Message.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace tarnsize {

EngineProgressDialog::EngineProgressDialog(QWidget* parent, MessageSink* errors) : parent_(parent), errors_(errors) {}

EngineProgressDialog::~EngineProgressDialog() = default;

void EngineProgressDialog::progressOpen(const QString& windowTitle, const QString& titleText, const QString& leftLabel,
                                        const QString& rightLabel, int rangeMin, int rangeMax) {
    dialog_ = std::make_unique<QDialog>(parent_);
    dialog_->setWindowTitle(windowTitle);
    dialog_->setModal(false);
    dialog_->setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QGridLayout(dialog_.get());
    title_ = new QLabel(titleText);
    title_->setAlignment(Qt::AlignCenter);
    bar_ = new QProgressBar;
    bar_->setRange(rangeMin, rangeMax);
    bar_->setValue(rangeMin);
    left_ = new QLabel(leftLabel);
    right_ = new QLabel(rightLabel);
    right_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption_ = new QLabel;
    caption_->setAlignment(Qt::AlignCenter);
    layout->addWidget(title_, 0, 0, 1, 2);
    layout->addWidget(bar_, 1, 0, 1, 2);
    layout->addWidget(left_, 2, 0);
    layout->addWidget(right_, 2, 1);
    layout->addWidget(caption_, 3, 0, 1, 2);
    dialog_->setMinimumWidth(420);
    dialog_->show();
    pump();
}

void EngineProgressDialog::progressUpdate(const QString& titleText, const QString& caption, const QString& valueText,
                                          int position) {
    if (!dialog_) return;
    title_->setText(titleText);
    caption_->setText(caption + valueText);
    bar_->setValue(position);
    if (sincePaint_.isValid() && sincePaint_.elapsed() < kPaintIntervalMs) return;
    pump();
}

void EngineProgressDialog::progressClose() {
    dialog_.reset();
    title_ = left_ = right_ = caption_ = nullptr;
    bar_ = nullptr;
}

void EngineProgressDialog::errorDialog(const QString& title, const QString& text, const QString& button) {
    if (errors_) {
        errors_->show(Message{title, text, MessageIcon::Critical});
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::NoButton, parent_);
    box.addButton(button.isEmpty() ? QStringLiteral("Close") : button, QMessageBox::AcceptRole);
    box.exec();
}

// The engine runs in this thread: let the window paint between years.
void EngineProgressDialog::pump() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sincePaint_.restart();
}

} // namespace tarnsize
