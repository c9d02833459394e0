// The runner's services commands through the real binary: a scenario of ads,
// purchases and boosters whose analytics match the game's events in order, a
// purchase paid for just before the process is killed, and bad lines.
#include "platform/stage/storage/JsonCodec.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Each test gets its own temporary folder and drives the real binary through Run. A restart inside
// one script therefore finds what the same script stored earlier, while nothing carries over
// between tests.
class ServicesRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the template must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/voxmire-services-XXXXXX";
        // A failed mkdtemp returns null, which must not reach the path assignment below; ASSERT
        // leaves SetUp before that.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the commands to a script file, runs the binary once over it and parses one JSON
    // result per output line, so results[i] answers lines[i]. The tests rely on that to pick
    // results by index. A second call in the same test would overwrite the script but reuse the
    // data folder.
    std::vector<Stage::Json> Run(const std::vector<std::string>& lines)
    {
        const fs::path script = dir / "script.jsonl";
        {
            // The inner block closes the stream, which flushes the script to disk before the
            // binary opens it.
            std::ofstream out(script);
            for (const auto& l : lines) out << l << "\n";
        }
        // The single quotes keep each path one shell word.
        const std::string command = std::string(VOXMIRE_BINARY) + " sim --data-dir '" + (dir / "data").string() +
                                    "' --script '" + script.string() + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::vector<Stage::Json> results;
        std::string pending;
        char buffer[1 << 16];
        while (pipe && fgets(buffer, sizeof buffer, pipe))
        {
            pending += buffer;
            // fgets hands over at most 65,535 characters at a time, so a longer result arrives in
            // pieces. They are joined until the newline comes, because half a JSON line cannot be
            // parsed.
            if (pending.back() != '\n') continue;
            results.push_back(Stage::Json::parse(pending));
            pending.clear();
        }
        if (pipe)
        {
            // pclose gives the wait status, which is 0 only for a normal exit with code 0. A crash
            // after the last result still fails the test.
            EXPECT_EQ(pclose(pipe), 0);
        }
        // A command that gave no result, or gave two, would shift the later indices. This is
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(results.size(), lines.size());
        return results;
    }

    // Every event as "name k=v k=v".
    static std::vector<std::string> Events(const Stage::Json& result)
    {
        std::vector<std::string> out;
        for (const auto& e : result.at("events"))
        {
            std::string line = e.at("name").get<std::string>();
            // Parameters appear in the order the JSON object yields them, and the expected strings
            // depend on it: category comes before ad_result and adFormat, which is not
            // alphabetical. Strings are written without quotes and other values as JSON, so the
            // number 2500 and the string "2500" both read value=2500. An event with no parameters
            // is just its name.
            for (auto it = e.at("parameters").begin(); it != e.at("parameters").end(); ++it)
                line += " " + it.key() + "=" + (it->is_string() ? it->get<std::string>() : it->dump());
            out.push_back(line);
        }
        return out;
    }

    fs::path dir;
};

// The pieces join into one line, as the script holds one command per line. It is sent after the
// first rewarded ad, so that only the second one ends without a reward.
const char* const NoRewards = R"({"cmd":"ads","profile":{"networks":{"ad_mob":{"reward_rate":0},)"
                              R"("facebook_ads":{"reward_rate":0},"iron_source":{"reward_rate":0},)"
                              R"("unity_ads":{"reward_rate":0}}}})";
} // namespace

TEST_F(ServicesRunnerTest, AScenarioOfAdsPurchasesAndBoostersRecordsTheGamesEventsInOrder)
{
    // The advances between commands give each ad or purchase time to finish before the next
    // begins; without them the expected event order would not hold. Both boosters start after the
    // clock is set to 22:00, and only the last 10 s count against them.
    const auto results = Run({
        R"({"cmd":"new_game","seed":7})",
        R"({"cmd":"advance","seconds":3})",
        R"({"cmd":"events"})",
        R"({"cmd":"show_ad","format":"rewarded","category":"popup_shop"})",
        R"({"cmd":"advance","seconds":4})",
        NoRewards,
        R"({"cmd":"advance","seconds":3})",
        R"({"cmd":"show_ad","format":"rewarded","category":"popup_shop"})",
        R"({"cmd":"advance","seconds":4})",
        R"({"cmd":"show_ad","format":"interstitial","category":"popup_victory"})",
        R"({"cmd":"advance","seconds":4})",
        R"({"cmd":"show_ad","format":"interstitial","category":"scene_gameplay"})",
        R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"buy","pack":2})",
        R"({"cmd":"store","answer":"bought"})",
        R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"buy","pack":1})",
        R"({"cmd":"store","answer":"failed"})",
        R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"time","hours":22})",
        R"({"cmd":"booster","booster":"potion_of_night_vision"})",
        R"({"cmd":"booster","booster":"potion_of_night_vision"})",
        R"({"cmd":"advance","seconds":10})",
        R"({"cmd":"events"})",
        R"({"cmd":"state"})",
    });
    // The capped interstitial and the failed purchase answer ok as well: the command was accepted,
    // and its outcome shows only in the events.
    for (const auto& r : results) EXPECT_TRUE(r.value("ok", false)) << r.dump();
    // Starting a game records no events, so the full list below begins with the first ad.
    EXPECT_TRUE(results[2].at("events").empty());
    EXPECT_EQ(results[13].at("price"), "$1.99");
    EXPECT_EQ(results[13].at("dialogue").at("productId"), "com.tavrik.voxmire.coin.pack2");
    // The whole list is compared, so a missing, extra or swapped event fails. The order differs by
    // format: the conversion events come before ad_done for a rewarded video but after it for an
    // interstitial. Each purchase leaves two events, one for the money and one for the coins, even
    // when it fails.
    EXPECT_EQ(Events(results[23]),
              (std::vector<std::string>{
                  // a rewarded video that completes
                  "track_watch category=popup_shop ad_result=ad_start adFormat=rewarded",
                  "conversion_complete_rewarded",
                  "conversion_complete_rewarded_times_1",
                  "track_watch category=popup_shop ad_result=ad_done adFormat=rewarded",
                  // one that is canceled
                  "track_watch category=popup_shop ad_result=ad_start adFormat=rewarded",
                  "track_watch category=popup_shop ad_result=ad_cancel adFormat=rewarded",
                  // an interstitial, then one within its interval: capped
                  "track_watch category=popup_victory ad_result=ad_start adFormat=interstitial",
                  "track_watch category=popup_victory ad_result=ad_done adFormat=interstitial",
                  "conversion_complete_interstitial",
                  "conversion_complete_interstitial_times_1",
                  "track_watch category=scene_gameplay ad_result=ad_start adFormat=interstitial",
                  "track_watch category=scene_gameplay ad_result=ad_error adFormat=interstitial",
                  // a coin pack bought, and one failed
                  "track_iap category=popup_shop iap_result=iap_buy_done sink_type=sink_money "
                  "product_id=com.tavrik.voxmire.coin.pack2",
                  "track_iap category=popup_shop iap_result=iap_buy_done source_type=source_coins value=2500",
                  "track_iap category=popup_shop iap_result=iap_buy_error sink_type=sink_money "
                  "product_id=com.tavrik.voxmire.coin.pack1",
                  "track_iap category=popup_shop iap_result=iap_buy_error source_type=source_coins value=1000",
              }));
    const auto& state = results.back();
    // The failed pack 1 has an event with value=1000 but adds no coins: 1000 at the start plus
    // 2500 from pack 2 makes 3500.
    EXPECT_EQ(state.at("data").at("coin"), 1000 + 2500);
    // Only completed ads count. Two of each format were asked for, but one rewarded video was
    // canceled and one interstitial was capped.
    EXPECT_EQ(state.at("data").at("adRewardedComplete"), 1);
    EXPECT_EQ(state.at("data").at("adInterstitialComplete"), 1);
    const auto& services = state.at("services");
    // Night vision twice: 360 s, 10 of them gone; the night is lit like the day.
    EXPECT_NEAR(services.at("boosters").at("left").at("potion_of_night_vision").get<double>(), 350.0, 0.1);
    EXPECT_EQ(services.at("sun"), Stage::Json::parse("[1.0, 1.0, 1.0]"));
    EXPECT_EQ(services.at("timeScale"), 1.0);
    EXPECT_EQ(services.at("store").at("unfinished"), 0);
}

TEST_F(ServicesRunnerTest, APurchasePaidForJustBeforeAKillIsCreditedOnceAfterTheRestart)
{
    // The only save comes before the purchase, so the saved game holds 1000 coins and the pack's
    // 7000 can only come from crediting it after the restart. No advance may stand between the
    // store's answer and the restart, or the purchase could be delivered normally. The second
    // restart also follows no save command, so the 8000 coins found after it show that the credit
    // itself was stored.
    const auto results = Run({
        R"({"cmd":"new_game","seed":3})",
        R"({"cmd":"save"})",
        R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"buy","pack":3})",
        R"({"cmd":"store","answer":"bought"})",
        R"({"cmd":"restart"})", // killed before the store delivered the purchase
        R"({"cmd":"continue"})",
        R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"state"})",
        R"({"cmd":"log"})", // the log so far
        R"({"cmd":"restart"})",
        R"({"cmd":"continue"})",
        R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"log"})",
        R"({"cmd":"state"})",
    });
    EXPECT_EQ(results[8].at("data").at("coin"), 1000 + 7000);
    EXPECT_EQ(results[8].at("services").at("store").at("unfinished"), 0);
    bool credited = false;
    for (const auto& line : results[9].at("lines"))
        credited = credited || line.at("text") == "iap: unfinished purchase DESKTOP.000001 of "
                                                  "'com.tavrik.voxmire.coin.pack3' credited: 7000 coins";
    EXPECT_TRUE(credited);
    // Once only: the next run finds nothing to credit.
    EXPECT_EQ(results[14].at("data").at("coin"), 1000 + 7000);
    // This works only because the second log result does not repeat the lines of the first, which
    // held the credit message.
    for (const auto& line : results[13].at("lines"))
        EXPECT_EQ(line.at("text").get<std::string>().find("credited"), std::string::npos) << line.dump();
}

TEST_F(ServicesRunnerTest, BadServicesLinesAreRefusedAndTheRunnerGoesOn)
{
    // No game is started here, which is what makes the booster line fail. The seven bad lines come
    // first, so their indices match those of the error table below.
    const auto results = Run({
        R"({"cmd":"store","answer":"bought"})",
        R"({"cmd":"store","answer":"maybe"})",
        R"({"cmd":"buy","pack":9})",
        R"({"cmd":"booster","booster":"potion_of_night_vision"})",
        R"({"cmd":"show_ad","format":"banner"})",
        R"({"cmd":"show_ad","format":"rewarded","category":"nowhere"})",
        R"({"cmd":"ads","profile":[1]})",
        R"({"cmd":"store","profile":{"initialize":"AppNotKnown"}})",
        R"({"cmd":"events"})",
    });
    const char* errors[] = {"the store shows no purchase dialogue",
                            "field \"answer\" must be one of bought, canceled, failed, already_pending (not \"maybe\")",
                            "field \"pack\" must be a whole number between 1 and 5",
                            "there is no booster controller: start or continue a game first",
                            "field \"format\" must be one of interstitial, rewarded (not \"banner\")",
                            "field \"category\" must be one of scene_home, scene_gameplay, popup_settings, popup_victory, "
                            "popup_continue, popup_shop, popup_shop_booster (not \"nowhere\")",
                            "field \"profile\" must be a JSON object"};
    for (std::size_t i = 0; i < std::size(errors); ++i)
    {
        EXPECT_FALSE(results[i].at("ok").get<bool>());
        // A result without an error text yields an empty string, which matches none of the
        // messages, so the check fails with a readable difference.
        EXPECT_EQ(results[i].value("error", ""), errors[i]);
    }
    // This profile is a JSON object, unlike the array given to ads just before it, and the command
    // is accepted.
    EXPECT_TRUE(results[7].at("ok").get<bool>());
    // The events command needs no game, and its answer shows that the runner still works after
    // seven refusals.
    EXPECT_TRUE(results[8].at("ok").get<bool>());
}
