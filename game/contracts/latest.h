// Latest<T>: the most recently published instance of a contract, as a weak reference.
//
// The components that implement a contract publish themselves when the Part says their static is set
// (when created or when they start); everyone else reads `get()`, which is null when none was
// published or once its scene is gone. The reference is cleared by a process reset.
#pragma once

#include "engine/core/process_reset.h"
#include "engine/core/ref.h"

namespace game::contracts {

template <class Contract>
class Latest {
  public:
    static Contract* get() { return ref_.get(); }
    static void publish(Contract* c) {
        // Registered with the first publication, while the reference is still empty.
        SNAPMIRE_RESET_WITH_PROCESS(ref_);
        ref_ = c;
    }

  private:
    static inline engine::Ref<Contract> ref_;
};

}  // namespace game::contracts
