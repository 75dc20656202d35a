// SPDX-License-Identifier: GPL-3.0-or-later
// Taking single objects out of a level and putting them back, as the editor's delete and its
// undo need it. The list of all objects is the master: every other object list of the level
// (static, force, world and other force, world and other, transparent and opaque) is rebuilt
// from it in its order, so those lists keep creation order whatever was taken out or put back.
// Ownership moves with the object: a detached object belongs to the caller until attached.
// Needs no GL context.
#pragma once

class LevelLoader;
class SceneObject;

// Removes allObjects[index] from every list of the level, the player list and this frame's
// draw lists included. Its player mark stays, so that putting it back restores it. Returns
// it, or null for a bad index.
SceneObject* DetachObject(LevelLoader& level, int index);
// Puts `object` back into allObjects at `index` (clamped to the list) and rebuilds the others.
void AttachObject(LevelLoader& level, SceneObject* object, int index);
// Derives every object list but the player list from allObjects: kind, ISWORLD flag and
// whether the object's texture has an alpha channel.
void RebuildObjectLists(LevelLoader& level);
// Index of `object` in allObjects, or -1.
int IndexOfObject(const LevelLoader& level, const SceneObject* object);
