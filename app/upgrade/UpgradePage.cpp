// The page "固件升级": what its controls are bound to.
#include "app/window/TForm1.h"

#include <QComboBox>
#include <QPushButton>

void TForm1::setUpUpgradePage()
{
    connectButtons({{Button3, &TForm1::Button3Click}, {Button4, &TForm1::Button4Click}});
    connect(Kt7, &QComboBox::currentIndexChanged, this, &TForm1::Kt7Change);
    // The offset the route receives is not used for upgrade replies.
    ReplyRoutes[ReplyRecognition::ReplyKind::UpgradeReply] = [this](std::string_view package, std::size_t) {
        UpgradeReply(package);
    };
    // Ticks reach superviseUpgrade only while the session runs; the route stays bound between
    // upgrades.
    Timer2Routes.emplace_back([this] {
        if (Upgrade.Running())
            superviseUpgrade();
    });
}
