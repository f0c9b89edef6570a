// The grading shader on a known picture, pixel by pixel against the CPU version of its
// formulas; and in the game: the race camera's grading and a depth picture on screen.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "desktop_fixture.h"
#include "grading_reference.h"
#include "platform/backends/desktop/effects/grading_shader.h"
#include "platform/backends/desktop/effects/screen_shaders.h"
#include "platform/backends/desktop/gl_program.h"
#include "platform/core/describe.h"
#include "platform/core/type_info.h"
#include "platform/rendering/graphics.h"
#include "platform/rendering/material.h"
#include "platform/rendering/material_library.h"
#include "platform/rendering/render_texture.h"
#include "platform/rendering/texture_library.h"
#include "presentation/color_grading.h"
#include "presentation/depth_texture.h"

namespace {

using grading_test::FloatPicture;
using grading_test::GradingValues;
using platform::Vec4;

// Width and height differ, so a mix-up of the two would show in the comparison.
constexpr int kWidth = 48;
constexpr int kHeight = 32;
constexpr float kTolerance = 0.004f;  // half-float pictures keep about three decimals

// A picture with every kind of colour in it: ramps, steps between neighbours, greys.
FloatPicture knownPicture() {
  // Pixel (8, 6) gets red 1/7, green 1/5 * 0.8 + 0.1 = 0.26 and blue (24 + 30) % 11 = 10, so
  // 10/11. Red falls from 6/7 to 0 every seventh column, a hard step for blur and sharpening to
  // act on.
  FloatPicture p(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      p.at(x, y) = {static_cast<float>(x % 7) / 7.0f,
                    static_cast<float>(y % 5) / 5.0f * 0.8f + 0.1f,
                    static_cast<float>((x * 3 + y * 5) % 11) / 11.0f, 1.0f};
  return p;
}

FloatPicture filled(const Vec4& colour) {
  FloatPicture p(kWidth, kHeight);
  for (Vec4& c : p.pixels) c = colour;
  return p;
}

// Black on the left half, white on the right.
FloatPicture halfBlackMask() {
  FloatPicture p(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Columns 0 to 23 are black and 24 to 47 white.
      const float v = x < kWidth / 2 ? 0.0f : 1.0f;
      p.at(x, y) = {v, v, v, 1};
    }
  return p;
}

// Runs the grading shader with the values a material received, the way the device draws a
// screen effect: the picture as a half-float texture, bilinear and clamped to the edge.
class GradingShader : public ::testing::Test {
 protected:
  // The window comes first because the GL calls after it need its context. The target holds full
  // floats, so the half-float input, not the output, limits the precision.
  void SetUp() override {
    std::string whyNot;
    window_ = openTestWindow(data_.path(), whyNot);
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << whyNot;
    glGenVertexArrays(1, &vao_);
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &target_);
    glBindTexture(GL_TEXTURE_2D, target_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, kHeight, 0, GL_RGBA, GL_FLOAT, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when there is no context to delete anything in.
    // Otherwise the window is still open here, as members are destroyed later.
    if (!window_) return;
    glDeleteTextures(1, &target_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteVertexArrays(1, &vao_);
    for (GLuint t : uploads_) glDeleteTextures(1, &t);
  }

  // Makes a texture on whichever texture unit is active and leaves it bound there. The fixture
  // owns it and deletes it in TearDown, so callers may drop the name.
  GLuint upload(const FloatPicture& p) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, p.width, p.height, 0, GL_RGBA, GL_FLOAT,
                 p.pixels.data());
    // The default minifying filter needs mipmaps; with only level 0 uploaded the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    uploads_.push_back(t);
    return t;
  }

  // The grading pass of `grading` (its values handed to `material` first) on `source`.
  FloatPicture run(game::ColorGrading& grading, const FloatPicture& source,
                   const FloatPicture& mask) {
    // onRenderImage is called for the values it puts into the material; the picture in `out` is
    // not read. The values land in the `values` member, so a test must call run before it passes
    // `values` to gradeOnCpu.
    platform::RenderTexture in(kWidth, kHeight, "in"), out(kWidth, kHeight, "out");
    grading.material = &material;
    grading.onRenderImage(in, out);
    values = GradingValues::of(material);

    // Blur and sharpening are compiled in by macros, which must stand before the shader text that
    // tests them.
    std::string defines;
    if (values.blur) defines += "#define BLUR\n";
    if (values.sharpen) defines += "#define SHARPEN\n";
    std::string error;
    const GLuint program =
        platform::desktop::buildProgram(platform::desktop::fullScreenVertexShader(),
                                        std::string(platform::desktop::screenShaderHeader()) +
                                            defines + platform::desktop::gradingShaderSource(),
                                        error);
    // ASSERT macros can't be used in a function that returns a value. The empty picture returned
    // on failure differs in size from the expected one, so worstDifference makes the test fail as
    // well.
    EXPECT_NE(program, 0u) << error;
    if (!program) return {};
    glUseProgram(program);
    // A uniform that the program doesn't use has location -1, which glUniform ignores. The blur
    // values can therefore be set in every variant.
    auto f = [&](const char* name, float v) {
      glUniform1f(glGetUniformLocation(program, name), v);
    };
    auto v4 = [&](const char* name, const Vec4& v) {
      glUniform4f(glGetUniformLocation(program, name), v.x, v.y, v.z, v.w);
    };
    v4("_Color", {values.color.r, values.color.g, values.color.b, values.color.a});
    f("_HueCos", values.hueCos);
    f("_HueSin", values.hueSin);
    v4("_HueVector", values.hueVector);
    f("_Contrast", values.contrast);
    f("_Brightness", values.brightness);
    f("_Saturation", values.saturation);
    f("_Exposure", values.exposure);
    f("_Gamma", values.gamma);
    f("_Vignette", values.vignette);
    f("_Blur", values.blurStrength);
    f("_CentralFactor", values.centralFactor);
    f("_SideFactor", values.sideFactor);
    // One texel's size in texture coordinates, then the size in pixels: 1/48, 1/32, 48, 32.
    v4("_MainTex_TexelSize", {1.0f / kWidth, 1.0f / kHeight, kWidth, kHeight});
    // The unit is chosen before upload runs, because upload binds too. Were unit 0 still active
    // for the mask, it would replace the source there.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, upload(source));
    glUniform1i(glGetUniformLocation(program, "_MainTex"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, upload(mask));
    glUniform1i(glGetUniformLocation(program, "_MaskTex"), 1);
    glActiveTexture(GL_TEXTURE0);

    // Draws into the float texture instead of the window, so values are neither clamped to 0..1
    // nor rounded to 8 bits.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
    glViewport(0, 0, kWidth, kHeight);
    // State may be left over from earlier drawing. Blending would mix the result with what the
    // target already holds.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // A core profile draws nothing without a bound vertex array, even one with no attributes. The
    // three vertices make one triangle that covers the viewport.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    FloatPicture picture(kWidth, kHeight);
    // Rows arrive from the bottom up, the same order as in FloatPicture, so no flip is needed.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_FLOAT, picture.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteProgram(program);
    return picture;
  }

  // The largest difference in any channel of any pixel.
  static float worstDifference(const FloatPicture& a, const FloatPicture& b) {
    float worst = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
      const Vec4 &p = a.pixels[i], &q = b.pixels[i];
      worst = std::max({worst, std::fabs(p.x - q.x), std::fabs(p.y - q.y), std::fabs(p.z - q.z),
                        std::fabs(p.w - q.w)});
    }
    // Pictures of unequal size give a huge difference, so a failed run can't pass as a match.
    return a.pixels.size() == b.pixels.size() ? worst : 1e9f;
  }

  platform::Material material{"GradingUnderTest"};
  GradingValues values;

 private:
  // Declared before the window, so the folder is removed only after the window is closed.
  TempDir data_;
  std::unique_ptr<platform::desktop::DesktopBackend> window_;
  GLuint vao_ = 0, fbo_ = 0, target_ = 0;
  std::vector<GLuint> uploads_;
};

TEST_F(GradingShader, MatchesTheDocumentedFormulasPixelByPixel) {
  struct Case {
    const char* what;
    // The lambdas below capture nothing, so they convert to plain function pointers.
    void (*set)(game::ColorGrading&);
  };
  const Case cases[] = {
      {"defaults", [](game::ColorGrading&) {}},
      {"hue 90", [](game::ColorGrading& g) { g.Hue = 90; }},
      {"saturation -1", [](game::ColorGrading& g) { g.Saturation = -1; }},
      {"vignette 1", [](game::ColorGrading& g) { g.Vignette = 1; }},
      {"blur 1", [](game::ColorGrading& g) { g.Blur = 1; }},
      {"sharpness 0.6", [](game::ColorGrading& g) { g.Sharpness = 0.6f; }},
      {"everything",
       [](game::ColorGrading& g) {
         g.Color = {1, 0.9f, 0.8f, 1};
         g.Hue = -40;
         g.Contrast = 0.3f;
         g.Brightness = 0.2f;
         g.Saturation = 0.4f;
         g.Exposure = -0.3f;
         g.Gamma = 0.25f;
         g.Vignette = 0.5f;
         g.Blur = 0.5f;
         g.Sharpness = 0.3f;
       }},
  };
  const FloatPicture source = knownPicture();
  const FloatPicture mask = halfBlackMask();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new grading for each case keeps one case's settings out of the next.
    game::ColorGrading grading;
    c.set(grading);
    // Kept as a statement of its own: run fills `values`, and within a single expression
    // gradeOnCpu could be given the values of the case before.
    const FloatPicture gpu = run(grading, source, mask);
    EXPECT_LT(worstDifference(gpu, grading_test::gradeOnCpu(source, mask, values)), kTolerance);
  }
}

TEST_F(GradingShader, WhatEachSettingDoesToTheKnownPicture) {
  const FloatPicture source = knownPicture();
  const FloatPicture noMask = filled({1, 1, 1, 1});

  {
    SCOPED_TRACE("defaults: the picture comes back as it went in");
    game::ColorGrading grading;
    EXPECT_LT(worstDifference(run(grading, source, noMask), source), kTolerance);
  }
  {
    SCOPED_TRACE("saturation -1: every pixel grey");
    game::ColorGrading grading;
    grading.Saturation = -1;
    // The loop binds to a member of the returned picture, which keeps the whole temporary alive
    // until the loop ends.
    for (const Vec4& p : run(grading, source, noMask).pixels) {
      EXPECT_NEAR(p.x, p.y, kTolerance);
      EXPECT_NEAR(p.y, p.z, kTolerance);
    }
  }
  {
    SCOPED_TRACE("vignette 1: black corners, the centre as it was");
    game::ColorGrading grading;
    grading.Vignette = 1;
    const FloatPicture out = run(grading, filled({0.8f, 0.6f, 0.4f, 1}), noMask);
    for (auto [x, y] :
         {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
      EXPECT_LT(out.at(x, y).x, 0.01f) << x << "," << y;
    // With an even width and height no pixel lies exactly in the middle. Pixel (24, 16) is half a
    // pixel off, hence the slightly wider tolerance of 0.01.
    const Vec4 centre = out.at(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(centre.x, 0.8f, 0.01f);
    EXPECT_NEAR(centre.z, 0.4f, 0.01f);
  }
  {
    SCOPED_TRACE("blur with a half-black mask: only the white half is blurred");
    game::ColorGrading grading;
    grading.Blur = 1;
    const FloatPicture out = run(grading, source, halfBlackMask());
    // Largest change of red on each side, away from the edge between them.
    float leftChange = 0, rightChange = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const float d = std::fabs(out.at(x, y).x - source.at(x, y).x);
        // Columns 23 and 24, on either side of the mask's edge, are left out. The left side covers
        // columns 0 to 22 and the right side 25 to 47.
        if (x < kWidth / 2 - 1) leftChange = std::max(leftChange, d);
        if (x > kWidth / 2) rightChange = std::max(rightChange, d);
      }
    EXPECT_LT(leftChange, kTolerance);
    // Red jumps by 6/7 at every seventh column, so a working blur moves some pixel by far more
    // than 0.1.
    EXPECT_GT(rightChange, 0.1f);
  }
}

// Shows the camera's depth picture: the far sky white, near things darker.
class DepthView : public platform::Component {
  ROOFTOP_COMPONENT(DepthView)
 public:
  platform::Material* material = nullptr;
  void onRenderImage(platform::RenderTexture& source,
                     platform::RenderTexture& destination) override {
    platform::Graphics::blit(source, destination, material, 0);
  }
};
// The test sets the material directly, so the description below lists no fields.
ROOFTOP_DEFINE_COMPONENT(DepthView)
void DepthView::describe(platform::Describe<DepthView>&) {}

TEST_F(DesktopGame, RaceCameraVignetteDarkensTheCornersOnScreen) {
  openRace();
  platform::SceneObject* camera = engine().findPath("CameraRig/Main Camera");
  ASSERT_NE(camera, nullptr);
  auto* grading = camera->getComponent<game::ColorGrading>();
  ASSERT_NE(grading, nullptr);
  // The reference picture is drawn in the same scene with the grading off. The two frames are 1/60
  // s apart, so what moves in between changes little.
  grading->setEnabled(false);
  // Copied, since drawFrame returns a reference to the window's last picture and another frame
  // follows.
  const platform::desktop::Pixels plain = drawFrame();
  grading->setEnabled(true);
  // Only the vignette: every other setting neutral.
  grading->Color = platform::Color::white();
  grading->Contrast = grading->Saturation = grading->Sharpness = 0;
  grading->Vignette = 1;
  const platform::desktop::Pixels& graded = drawFrame();
  // EXPECT doesn't stop the test, so a logged message about the effect is reported along with any
  // pixel differences it may explain.
  for (const auto& line : engine().log().lines())
    EXPECT_EQ(line.find("screen effect"), std::string::npos) << line;

  const int w = plain.width, h = plain.height;
  auto brightness = [](const MeanColor& c) { return (c.r + c.g + c.b) / 3; };
  // The very corner goes black; the middle of the left edge loses about half.
  EXPECT_LT(brightness(meanColor(graded, 0, 0, 4, 4)), 3);
  // Guards the check above: a corner that was dark without the vignette would prove nothing.
  EXPECT_GT(brightness(meanColor(plain, 0, 0, 4, 4)), 20);
  EXPECT_LT(brightness(meanColor(graded, 0, h / 2 - 8, 8, h / 2 + 8)),
            0.7 * brightness(meanColor(plain, 0, h / 2 - 8, 8, h / 2 + 8)));
  // The middle of the picture, where the runner is, keeps its look.
  EXPECT_NEAR(brightness(meanColor(graded, w * 2 / 5, h * 2 / 5, w * 3 / 5, h * 3 / 5)),
              brightness(meanColor(plain, w * 2 / 5, h * 2 / 5, w * 3 / 5, h * 3 / 5)), 6);
}

// The mask is a texture asset: the device reads its picture and binds it, so the blur stays
// where the mask is white (the far course at the top) and the runner's part of the screen below
// stays sharp.
TEST_F(DesktopGame, TheBlurMaskPictureKeepsTheBlurWhereItIsWhite) {
  openRace();
  platform::SceneObject* camera = engine().findPath("CameraRig/Main Camera");
  ASSERT_NE(camera, nullptr);
  auto* grading = camera->getComponent<game::ColorGrading>();
  ASSERT_NE(grading, nullptr);
  // Everything but the blur is made neutral first, so differences from `plain` come from the blur
  // and from 1/60 s of movement per frame.
  grading->Color = platform::Color::white();
  grading->Contrast = grading->Saturation = grading->Sharpness = grading->Vignette = 0;
  grading->Exposure = 0;
  const platform::desktop::Pixels plain = drawFrame();
  grading->Blur = 1;
  grading->BlurMask = platform::TextureLibrary::get("masks/far_blur.png");
  grading->awake();  // as a grading made with this mask sets it
  const platform::desktop::Pixels masked = drawFrame();
  for (const auto& line : engine().log().lines())
    EXPECT_EQ(line.find("texture"), std::string::npos) << line;

  // Without the mask the blur covers everything.
  grading->BlurMask = nullptr;
  // awake runs again after each change of mask, here to go back to having none.
  grading->awake();
  const platform::desktop::Pixels everywhere = drawFrame();

  // Share of pixels a blur moves by more than 2 of 255: the skyline under the top bar (the
  // interface is drawn over the graded picture), and the lower 40 %.
  const int w = plain.width, h = plain.height;
  // The unmasked blur sets the scale for the masked one. Flat areas hardly change when blurred, so
  // a fixed share would depend on the scenery.
  const double topBlurred = differingShare(plain, everywhere, 0, h / 5, w, h / 3, 2);
  const double lowBlurred = differingShare(plain, everywhere, 0, h * 3 / 5, w, h, 2);
  // With almost nothing changed by the full blur, the two comparisons below would have no meaning,
  // so the test stops here.
  ASSERT_GT(topBlurred, 0.03) << "the blur shows on this picture";
  ASSERT_GT(lowBlurred, 0.03);
  // If the full blur moves 10 % of the pixels in both regions, the masked one must move more than
  // 8 % at the top and less than 1 % below.
  EXPECT_GT(differingShare(plain, masked, 0, h / 5, w, h / 3, 2), topBlurred * 0.8)
      << "blurred at the top, where the mask is white";
  EXPECT_LT(differingShare(plain, masked, 0, h * 3 / 5, w, h, 2), lowBlurred * 0.1)
      << "the runner's part stays sharp, where the mask is black";
}

TEST_F(DesktopGame, DepthTextureGivesTheCameraADepthPictureEffectsCanRead) {
  // Depth 1 (nothing drawn: the sky) white; anything nearer much darker.
  platform::desktop::registerScreenShader("DepthViewTest", R"(
uniform sampler2D _CameraDepthTexture;
void main() {
  float d = texture(_CameraDepthTexture, uv).r;
  fragColor = vec4(vec3(pow(d, 500.0)), 1.0);
}
)");
  // The material finds the shader by its registered name, so the two strings must match. Depth
  // values crowd towards 1, and the power of 500 spreads them out: 1 stays 1, 0.999 becomes about
  // 0.61 and 0.99 about 0.007.
  platform::Material material("DepthViewTest");
  material.shader = "DepthViewTest";
  openRace();
  platform::SceneObject* camera = engine().findPath("CameraRig/Main Camera");
  ASSERT_NE(camera, nullptr);
  // Added before DepthView, whose shader reads the depth picture that this component asks the
  // camera for.
  auto& depth = camera->addComponent<game::DepthTexture>();
  ASSERT_NE(depth.camera(), nullptr);
  camera->addComponent<DepthView>().material = &material;
  const platform::desktop::Pixels& p = drawFrame();
  const int w = p.width, h = p.height;
  // Row 0 of a window picture is the top, unlike in FloatPicture. This is the middle third of the
  // top twentieth, and the course is taken from the bottom tenth.
  const auto sky = meanColor(p, w / 3, 0, w * 2 / 3, h / 20);
  const auto course = meanColor(p, w / 3, h * 9 / 10, w * 2 / 3, h);
  EXPECT_GT(sky.r, 200) << "the sky is at the far end of the depth picture";
  EXPECT_LT(course.r, 100) << "the course in front of the camera is near";
}

}  // namespace
