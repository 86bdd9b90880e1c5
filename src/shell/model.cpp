/*
 * Allocates the whole model on the heap and makes the caller its sole owner.
 */
#include "shell/model.h"

namespace sorami {

std::unique_ptr<Model> make_model() {
  return std::make_unique<Model>();
}

}  // namespace sorami
