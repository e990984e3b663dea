// Finding the headset's cards in a card list laid out like /proc and /sys,
// and the name each unit's kept state goes by.
#include "soundlib/alsa_card_search.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/soundlib/test_ctl_card.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

TEST(AlsaCardSearchTest, FindsOurCardsAndNamesEachUnit) {
    const fs::path folder = fs::temp_directory_path() / ("r88-cards-" + std::to_string(getpid()));
    TestCtlCard cards(folder);
    cards.ListCard(0, "8086:0001", "PCH", "", "1-1");              // not ours
    cards.ListCard(1, "0d8c:01da", "Headset", "X/../9 Z", "1-4");  // a serial with odd characters
    cards.ListCard(3, "0d8c:01da", "Headset_1", "", "3-2.4");      // no serial: by port
    cards.ListCard(12, "0d8c:01db", "Headset_2", "S", "1-9");
    cards.ListCard(4, "garbage", "Headset_3", "S", "1-7");
    // The id links beside the card folders, and a folder that is no card.
    fs::create_directory_symlink("card1", folder / "proc/asound/Headset");
    fs::create_directories(folder / "proc/asound/cards_extra");
    // A card whose device is no USB device: named per card.
    fs::create_directories(folder / "proc/asound/card7");
    std::ofstream(folder / "proc/asound/card7/usbid") << "0d8c:01da\n";
    std::ofstream(folder / "proc/asound/card7/id") << "Odd\n";

    AlsaCardSearch search;
    search.cardListRoot = cards.CardListRoot();
    search.deviceRoot = cards.DeviceRoot();
    search.controlName = "plug{}x";
    const UsbId wanted[] = {{0x0d8c, 0x01da}, {0x0d8c, 0x01db}};
    const auto found = FindAlsaHeadsetCards(wanted, search);

    const struct {
        int index;
        const char* device;
        const char* state;
        const char* former;
    } expected[] = {
        {1, "plug1x", "headset-0d8c-01da-sn-X____9_Z.state", "card-0d8c-01da-Headset.state"},
        {3, "plug3x", "headset-0d8c-01da-port-3-2_4.state", "card-0d8c-01da-Headset_1.state"},
        {7, "plug7x", "card-0d8c-01da-Odd.state", "card-0d8c-01da-Odd.state"},
        {12, "plug12x", "headset-0d8c-01db-sn-S.state", "card-0d8c-01db-Headset_2.state"},
    };
    ASSERT_EQ(found.size(), std::size(expected));
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(expected[i].index);
        EXPECT_EQ(found[i].index, expected[i].index);
        EXPECT_EQ(found[i].device, expected[i].device);
        EXPECT_EQ(found[i].stateName, expected[i].state);
        EXPECT_EQ(found[i].formerStateName, expected[i].former);
        EXPECT_EQ(ReadUsbId(found[i].usbIdPath), found[i].usbId);
    }

    search.cardListRoot = (folder / "nowhere").string();
    EXPECT_TRUE(FindAlsaHeadsetCards(wanted, search).empty());
}

}  // namespace
}  // namespace r88
