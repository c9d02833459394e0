// Text fields: focus by click, typed text checked as it enters, end of edit.
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/ui/EventSystem.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/InputField.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/ui/Text.h"

#include <gtest/gtest.h>

using namespace Stage;

namespace
{
// Drives a text field the way a player would, through the EventSystem, and checks what ends up in
// it. Each test builds its own small scene: a canvas, a 300 by 60 field at its centre, and two
// Text children for the typed text and the hint. Clicks and typed text go in through events, or
// straight into the field, and each finished edit comes back through onEndEdit into the ended
// list.
struct Field
{
    std::vector<std::string> ended; // outlives the host, whose teardown ends the edit
    Host host;
    EventSystem events{host};
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;

    Field()
    {
        auto& scene = host.Scenes().ActiveScene();
        auto* root = scene.CreateObject("Popup");
        root->AddComponent<Canvas>();
        auto* o = scene.CreateObject("Name", &root->GetTransform());
        o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 60});
        o->AddComponent<Image>();
        field = o->AddComponent<InputField>();
        label = scene.CreateObject("Text", &o->GetTransform())->AddComponent<Text>();
        hint = scene.CreateObject("Hint", &o->GetTransform())->AddComponent<Text>("Your name");
        field->textComponent = label;
        field->placeholder = hint;
        // The callback captures this, so a Field has to stay at the address where it was built.
        field->onEndEdit.Add(
            Delegate<void(const std::string&)>::Unique([this](const std::string& s) { ended.push_back(s); }));
        events.SetScreenSize(1280, 720);
    }
};
} // namespace

TEST(InputField, TypingReachesItOnlyWhileFocused)
{
    Field f;
    f.events.TextInput("lost");
    EXPECT_EQ(f.field->GetText(), "");
    ASSERT_TRUE(f.events.Click("Popup/Name"));
    EXPECT_TRUE(f.field->IsFocused());
    f.events.TextInput("Ana");
    EXPECT_EQ(f.label->text, "Ana");
    EXPECT_FALSE(f.hint->Enabled());
    // The field covers x 490 to 790 and y 330 to 390, so a press at (5, 5) misses it and takes the
    // focus away.
    f.events.PointerDown(0, {5, 5}); // elsewhere
    f.events.PointerUp(0, {5, 5});
    EXPECT_FALSE(f.field->IsFocused());
    EXPECT_EQ(f.ended, (std::vector<std::string>{"Ana"}));
    f.events.TextInput("x");
    EXPECT_EQ(f.field->GetText(), "Ana");
}

TEST(InputField, ControlCharactersBrokenUtf8AndOverflowAreDropped)
{
    struct Case
    {
        const char* what;
        // Zero means no limit.
        int limit;
        std::string typed;
        std::string expected;
    } cases[] = {
        {"plain", 0, "abc", "abc"},
        {"controls", 0, std::string("a\nb\tc\x7F\x01", 7), "abc"},
        {"multi-byte kept whole", 0, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"broken sequences dropped", 0, "a\xC3" "b\xFF" "c\xE2\x82", "abc"},
        {"limit counts characters", 3, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
    };
    // The broken row is split into several literals because a hex escape swallows every hex digit
    // after it: \xC3b would be read as one escape. In the last row four two-byte characters meet a
    // limit of 3, so 6 of the 8 bytes stay.
    for (const auto& c : cases)
    {
        Field f;
        f.field->characterLimit = c.limit;
        f.field->ActivateInputField();
        f.field->Insert(c.typed);
        EXPECT_EQ(f.field->GetText(), c.expected) << c.what;
    }
}

TEST(InputField, BackspaceRemovesAWholeCharacterAndSubmitEndsTheEdit)
{
    Field f;
    f.field->ActivateInputField();
    f.events.Click("Name");
    f.events.TextInput("a\xE2\x82\xAC"); // a€
    // The euro sign is three bytes; taking off just the last one would leave a broken sequence
    // behind the a.
    f.events.Backspace();
    EXPECT_EQ(f.field->GetText(), "a");
    f.events.Submit();
    EXPECT_EQ(f.ended, (std::vector<std::string>{"a"}));
    EXPECT_EQ(f.events.Focused(), nullptr);
}
