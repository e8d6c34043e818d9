// The text input field: focus by tap, typing at the caret, Backspace and caret keys over UTF-8, the
// character limit, what is never taken in, Return, and the platform's text input following the focus.
#include "ui_fixture.h"

namespace bw::test {
namespace {

struct InputFieldTest : UiFixture {
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    int changes = 0, ends = 0;

    void SetUp() override {
        UiFixture::SetUp();
        SceneObject* f = box("Name", {0, 0}, {400, 60});
        label = box("Text", {0, 0}, {380, 50}, f, false)->AddComponent<Text>();
        label->fontSize = 28;
        label->alignment = TextAnchor::MiddleLeft;
        label->raycastTarget = false;
        hint = box("Placeholder", {0, 0}, {380, 50}, f, false)->AddComponent<Text>();
        hint->setText("Type your name");
        hint->raycastTarget = false;
        field = f->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->characterLimit = 8;
        field->onValueChanged.AddListener([this] { ++changes; });
        field->onEndEdit.AddListener([this] { ++ends; });
        engine.stepFrames(1);
    }
    // One frame with what the platform's text input delivered in it (the input module clears the
    // frame's edges at its end; this engine has none).
    void frame() {
        engine.stepFrames(1);
        engine.input().beginFrame();
    }
    void type(std::string_view s) {
        engine.input().typeText(s);
        frame();
    }
    void backspace(int n = 1) {
        engine.input().backspaces = n;
        frame();
    }
    void caret(int moves) {
        engine.input().caretMoves = moves;
        frame();
    }
};

TEST_F(InputFieldTest, TypingNeedsTheFocusAndTheTapGivesIt) {
    type("lost");
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(engine.input().textInputActive);
    EXPECT_TRUE(hint->enabled());

    ASSERT_EQ(ui->tap(field->gameObject()), "");
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(engine.input().textInputActive);  // the on-screen keyboard comes up
    type("Ann");
    EXPECT_EQ(field->text(), "Ann");
    EXPECT_EQ(label->text(), "Ann");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(changes, 1);

    // A press anywhere else ends the editing and lets the keyboard go.
    SceneObject* other = button("Other", {0, -200}, {100, 50});
    ASSERT_EQ(ui->tap(other), "");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(engine.input().textInputActive);
    type("x");
    EXPECT_EQ(field->text(), "Ann");
}

TEST_F(InputFieldTest, EditsAtTheCaretOverWholeCharacters) {
    ASSERT_EQ(ui->tap(field->gameObject()), "");
    type("Zoë");  // ë is two bytes
    EXPECT_EQ(field->caretPosition(), 3u);
    backspace();
    EXPECT_EQ(field->text(), "Zo");  // the whole ë, not half of it
    type("ë€");
    caret(-2);
    type("X");
    EXPECT_EQ(field->text(), "ZoXë€");
    EXPECT_EQ(field->caretPosition(), 3u);
    caret(-10);  // stops at the start
    backspace();
    EXPECT_EQ(field->text(), "ZoXë€");
    caret(+10);  // and at the end
    backspace(2);
    EXPECT_EQ(field->text(), "ZoX");

    // The caret sits after the text it follows and blinks on real time.
    Transform* caretT = label->transform().Find("Caret");
    ASSERT_NE(caretT, nullptr);
    SceneObject* caretObj = &caretT->gameObject();
    auto* img = caretObj->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->enabled());
    float atEnd = caretObj->GetComponent<RectTransform>()->anchoredPosition.x;
    caret(-1);
    float beforeX = caretObj->GetComponent<RectTransform>()->anchoredPosition.x;
    EXPECT_GT(atEnd, beforeX);
    EXPECT_GT(beforeX, 0.0f);
}

TEST_F(InputFieldTest, TheLimitCountsCharactersAndUnprintableInputIsDropped) {
    ASSERT_EQ(ui->tap(field->gameObject()), "");
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"abc\tdef\n", "abcdef"},  // control characters
        {"a\x7f"
         "b\xc3",
         "ab"},  // DEL and a cut-off sequence
        {"\xff\xfe"
         "ok",
         "ok"},                     // bytes that are no UTF-8
        {"ééééééééé", "éééééééé"},  // 8 characters (16 bytes), the ninth is refused
        {"123456789", "12345678"},
    };
    for (const auto& c : cases) {
        field->setText("");
        type(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
    }
    field->setText("a/b\nlonger than eight");
    EXPECT_EQ(field->text(), "a/blonge");
    EXPECT_EQ(field->length(), 8u);
}

TEST_F(InputFieldTest, ReturnEndsTheEditing) {
    ASSERT_EQ(ui->tap(field->gameObject()), "");
    type("Bo");
    engine.input().pressKey(Key::Return);
    frame();
    engine.input().releaseKey(Key::Return);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(engine.input().textInputActive);
    // Hiding a focused field lets the keyboard go too.
    ASSERT_EQ(ui->tap(field->gameObject()), "");
    field->gameObject()->SetActive(false);
    EXPECT_FALSE(engine.input().textInputActive);
}

}  // namespace
}  // namespace bw::test
