// Publishing: the world as one self-contained HTML file that plays offline.
// The single file is made by the web build's publishing (publish.js beside
// the game page: publishWorld fills the site's publish-template.html with a
// built world, as `vartomel-world publish` does). Both are loaded when the
// author first publishes; a site built without them says so.

// name: the world's name; world: name -> bytes of the built world. A
// promise of the single file's text.
export async function PublishWorld(name, world) {
  let publishing, template;
  try {
    [publishing, template] = await Promise.all([
      import("../publish.js"),
      fetch("publish-template.html").then((response) => {
        if (!response.ok) throw new Error(`publish-template.html: ${response.status}`);
        return response.text();
      }),
    ]);
  } catch (error) {
    throw new Error(`This site has no publishing (${error?.message ?? error}).`);
  }
  return publishing.publishWorld(template, { name, files: world });
}
