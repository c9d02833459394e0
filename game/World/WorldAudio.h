// The voxel world's sounds through the game's audio manager: the world's
// clips become the game's (content, Data/Sounds), and what the world plays
// goes to ManagerAudio, which plays the player's own sounds (steps, pick-up,
// water, the refused action) on its effects source and block impacts and
// building on its positional channels. The game scene's music starts here.
#pragma once

namespace Voxel
{
class WorldSounds;
}

namespace World
{

// Nothing changes while no audio manager is registered (the world keeps its own clips and sound system).
void UseGameAudio(Voxel::WorldSounds& sounds);

} // namespace World
