// The group "静态管理": what its controls are bound to.
#include "app/window/TForm1.h"

#include "platform/qt/StringGrid.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Tells the grid row under the pointer when a mouse button goes down and up.
class GridMouseRows : public QObject {
public:
    // The filter is parented to the grid, so Qt deletes it along with the grid; that is why the
    // object created in setUpStaticGroup needs no other owner.
    GridMouseRows(platform::StringGrid* grid, std::function<void(int)> down, std::function<void(int)> up)
        : QObject(grid), grid_(grid), down_(std::move(down)), up_(std::move(up))
    {
        // Installed on the viewport rather than the grid because cell clicks reach the viewport,
        // and their positions are then in the viewport coordinates that rowAt expects.
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            // rowAt gives -1 for a point below the last row, and that -1 is passed on to the
            // callback unchanged.
            const int row = grid_->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            (event->type() == QEvent::MouseButtonPress ? down_ : up_)(row);
        }
        // The base result lets the event go on to the grid, so its own selection handling still
        // runs after the callbacks.
        return QObject::eventFilter(watched, event);
    }

private:
    platform::StringGrid* grid_;
    std::function<void(int)> down_;
    std::function<void(int)> up_;
};

}  // namespace

void TForm1::setUpStaticGroup()
{
    // Each button is paired with the form method its click runs.
    connectButtons({{Button5, &TForm1::Button5Click},
                    {Button6, &TForm1::Button6Click},
                    {Button7, &TForm1::Button7Click},
                    {Button8, &TForm1::Button8Click},
                    {Button9, &TForm1::Button9Click},
                    {Button35, &TForm1::Button35Click},
                    {Button36, &TForm1::Button36Click},
                    {Button_Load, &TForm1::Button_LoadClick},
                    {Button_Startload, &TForm1::Button_StartloadClick}});
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
    // itemSelectionChanged also fires on keyboard and programmatic selection changes, so
    // StringGrid1Click is not limited to mouse clicks.
    connect(StringGrid1, &QTableWidget::itemSelectionChanged, this, &TForm1::StringGrid1Click);
    new GridMouseRows(
        StringGrid1, [this](int row) { GrdSheetMouseDown(row); }, [this](int row) { GrdSheetMouseUp(row); });
    // Download progress is driven from Timer2's ticks through this route, not by a timer of its
    // own.
    Timer2Routes.emplace_back([this] { tickDownload(); });
    // The timer is parented to the form so it is deleted with it; nothing here starts it.
    FileListClock = new QTimer(this);
    connect(FileListClock, &QTimer::timeout, this, &TForm1::lookAtFileListClock);
    // Both store buttons are hidden unless the release asks for them.
    for (QPushButton* store : {Button35, Button36})
        store->setVisible(release_.hasStoreButtons);

    using ReplyRecognition::ReplyKind;
    // Replies are routed by kind; only the file-list frame handler uses the offset argument.
    ReplyRoutes[ReplyKind::StaticParameters] = [this](std::string_view package, std::size_t) {
        showIntervalAndMask(package);
    };
    ReplyRoutes[ReplyKind::FilePrefix] = [this](std::string_view package, std::size_t) {
        showPrefixAndSerial(package);
    };
    ReplyRoutes[ReplyKind::FileListFrame] = [this](std::string_view package, std::size_t offset) {
        handleFileListFrame(package, offset);
    };
    ReplyRoutes[ReplyKind::DownloadBlock] = [this](std::string_view package, std::size_t) {
        Download.TakeReply(package);
    };
}
