#pragma once
// Builds a regulation dartboard under its own object (1 world unit = 1 metre):
//   <its object>
//     DartBoard   the board: one child per scoring field ("s_20", "t_60",
//                 "d_40", "b_25", "b_50") and per wire ("w"), each with its
//                 ring-sector mesh (hidden until highlighted or flashed) and a
//                 mesh collider on the layer "Board"
//     BoardFace   what the thrower sees: the coloured segments, the wires,
//                 the black number ring with its numbers, the frame (or, with
//                 a FacePicture, one disc painted with them all), and the
//                 board's back (a collider on "Board" without a field, 0 points)
// The face lies in the object's x-y plane and looks along -z. Built once, at
// creation, so the fields exist before the board starts.

#include <cstdint>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "play/DartBoardLayout.h"

class DartBoard;

class DartBoardBuilder : public engine::Behaviour {
  ENGINE_BEHAVIOUR(DartBoardBuilder)
 public:
  static constexpr const char* kBoardLayer = "Board";

  std::int32_t ArcSegments = 9;  // steps along each sector's 18-degree arc (odd: no corner on a sector's centre line)
  engine::Color BlackColor{0.07f, 0.07f, 0.07f, 1.0f}; // singles of 20, 18, 13, ...
  engine::Color CreamColor{0.93f, 0.87f, 0.72f, 1.0f}; // singles of 1, 4, 6, ...
  engine::Color RedColor{0.80f, 0.10f, 0.12f, 1.0f};   // doubles and trebles on black, bull
  engine::Color GreenColor{0.05f, 0.52f, 0.25f, 1.0f}; // doubles and trebles on cream, outer bull
  engine::Color WireColor{0.78f, 0.79f, 0.80f, 1.0f};  // the spider
  engine::Color NumberColor{0.96f, 0.96f, 0.94f, 1.0f};
  engine::Color SurroundColor{0.04f, 0.04f, 0.04f, 1.0f};  // the number ring
  engine::Color FrameColor{0.16f, 0.16f, 0.17f, 1.0f};
  std::shared_ptr<const engine::Texture> FaceTexture;  // none: plain colours; else the fields' fibres (times their colours)
  engine::vec2 FaceTextureScale{6.0f, 1.0f};          // repeats of FaceTexture along each field's arc and across it
  // None: the face is drawn as the meshes above. Else one disc out to the
  // frame's edge painted with this picture (tools/meshes/make_board_face
  // paints it from those meshes): a few dozen triangles instead of thousands.
  std::shared_ptr<const engine::Texture> FacePicture;

  DartBoardLayout layout;  // the regulation dimensions

  void DeclareFields(engine::Fields& f) override;

  // The board it built (or found among its children).
  DartBoard* board() const { return board_.get(); }

 protected:
  void OnCreate() override;

 private:
  void Build();
  engine::Ref<DartBoard> board_;
};
