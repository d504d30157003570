/*
 * Makes sprites, each a clipped rectangle over a shared texture, and converts that rectangle to
 * texture coordinates. Load takes a whole picture from the resources and hands it to Create.
 */
#include "engine/Sprite.h"

#include <algorithm>

#include "engine/Resources.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<const Texture> texture, PixelRect rect) {
  auto s = std::make_shared<Sprite>();
  s->name_ = std::move(name);
  if (texture) {
    rect.x = std::clamp(rect.x, 0, texture->width());
    rect.y = std::clamp(rect.y, 0, texture->height());
    // Limited by the corner already clamped: at x 80 in a texture 100 wide, a width of 50 becomes
    // 20.
    rect.w = std::clamp(rect.w, 0, texture->width() - rect.x);
    rect.h = std::clamp(rect.h, 0, texture->height() - rect.y);
  } else {
    rect = {};
  }
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file, Resources& from) {
  // The picture goes through the texture cache, so a sprite and a material
  // that name the same PNG share its pixels.
  const std::string path = file.lexically_relative(from.root()).replace_extension().generic_string();
  auto texture = from.Load<Texture>(path);
  if (!texture) return nullptr;
  return Create(file.stem().string(), texture, {0, 0, texture->width(), texture->height()});
}

vec4 Sprite::uvRect() const {
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0.0f, 0.0f, 1.0f, 1.0f};
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  // Pixel rows count down from the top but v counts up, so the lower edge gives vMin: y 0, h 64 of
  // 256 gives v 0.75 to 1.
  return {static_cast<float>(rect_.x) / w, 1.0f - static_cast<float>(rect_.y + rect_.h) / h,
          static_cast<float>(rect_.x + rect_.w) / w, 1.0f - static_cast<float>(rect_.y) / h};
}

}  // namespace engine
