/*
 * Checks the camera's mapping between screen pixels and world points for several screen shapes,
 * sizes and camera positions, and how Camera::main chooses. Each parameter set resizes the screen
 * and reshapes the fixture's camera, then compares the centre and two corners with values worked
 * out by hand.
 */
#include <gmock/gmock.h>

#include "InputFixture.h"

using namespace plat;

namespace {

struct ScreenCase {
  int width, height;
  float size;
  Vector3 cameraPos;
};

class ScreenWorld : public InputTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenWorld, CornersCentreAndRoundTrip) {
  const ScreenCase& c = GetParam();
  Screen::SetResolution(c.width, c.height);
  Camera* cam = camera->GetComponent<Camera>();
  cam->orthographicSize = c.size;
  camera->transform()->localPosition = c.cameraPos;
  // The orthographic size is half the visible height, and the width follows the screen's shape.
  // For 720x1280 and size 5, halfW is 5 * 720 / 1280 = 2.8125, so with the camera at x = 3 the
  // left edge lies at 0.1875.
  const float halfH = c.size, halfW = c.size * float(c.width) / float(c.height);
  // Scaled with the view, because float error grows with the coordinates.
  const float tol = c.size * 1e-5f;

  Vector3 centre = cam->ScreenToWorldPoint({c.width / 2.0f, c.height / 2.0f, 0});
  EXPECT_NEAR(centre.x, c.cameraPos.x, tol);
  EXPECT_NEAR(centre.y, c.cameraPos.y, tol);
  Vector3 bottomLeft = cam->ScreenToWorldPoint({0, 0, 10});
  EXPECT_NEAR(bottomLeft.x, c.cameraPos.x - halfW, tol);
  EXPECT_NEAR(bottomLeft.y, c.cameraPos.y - halfH, tol);
  // The z passed in is the distance from the camera: -10 + 10 = 0.
  EXPECT_NEAR(bottomLeft.z, c.cameraPos.z + 10, tol);
  Vector3 topRight = cam->ScreenToWorldPoint({float(c.width), float(c.height), 0});
  EXPECT_NEAR(topRight.x, c.cameraPos.x + halfW, tol);
  EXPECT_NEAR(topRight.y, c.cameraPos.y + halfH, tol);

  for (Vector3 s : {Vector3{0, 0, 0}, Vector3{17, 1003, 0}, Vector3{float(c.width) - 1, 5, 0}}) {
    Vector3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s));
    EXPECT_NEAR(back.x, s.x, 0.01f);
    EXPECT_NEAR(back.y, s.y, 0.01f);
  }
  // The explicit-size overloads agree with the current screen.
  Vector3 w = cam->ScreenToWorldPoint({100, 200, 0}, {float(c.width), float(c.height)});
  Vector3 w2 = cam->ScreenToWorldPoint({100, 200, 0});
  EXPECT_EQ(w, w2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenWorld,
                         ::testing::Values(ScreenCase{1080, 1920, 960, {0, 0, -10}},
                                           ScreenCase{720, 1280, 5, {3, -2, -10}},
                                           ScreenCase{1440, 3120, 960, {-600, -200, -10}},
                                           ScreenCase{1920, 1080, 540, {10, 10, -10}}));

TEST_F(InputTest, MainCameraPrefersTheTaggedOne) {
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Camera>();
  // Puts the untagged camera first in the hierarchy, so only the tag can explain the choice.
  other->transform()->SetAsFirstSibling();
  EXPECT_EQ(Camera::main(), camera->GetComponent<Camera>());
  camera->SetActive(false);
  // An inactive camera is passed over even when tagged.
  EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
}

}  // namespace
