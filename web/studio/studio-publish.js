// Publishing: the world as one self-contained HTML file that plays offline.
// The single file's format is made by the publishing code of the web build
// (built beside the studio); until it is joined here, PublishWorld says so.

// source: name -> text of the author's files; world: name -> bytes of the
// built world. A promise of the single file's text.
export async function PublishWorld(source, world) {
  void source;
  void world;
  throw new Error("Publishing is not part of this build of the studio yet.");
}
