#pragma once
// Hands memory the program has freed back to the system, so the resident
// size shrinks after a large cache is dropped (the allocator keeps freed
// pages otherwise).

namespace r88 {

void ReturnFreedMemory();

}  // namespace r88
