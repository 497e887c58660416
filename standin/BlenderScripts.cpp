// The Python scripts the stand-in has Blender run. Each reads the job file named after
// "--" on Blender's command line, refuses with one line beginning "KESK-REFUSED: " and
// exit code 3, and writes the facts of its run as JSON into the file the job names, so
// that the verb's record carries what Blender did rather than what was asked.
#include "BlenderRun.h"

namespace BlenderRun {

namespace {

// What both scripts start with: how a refusal is said, an operator's error cut to its own
// line, the job read from the file named after "--", STL import on, and an empty scene.
QByteArray BlenderJobStart() {
  // Shared by both scripts, and placed after their import lines because it uses sys, json, bpy and
  // addon_utils without importing them. It leaves refuse, last_line and job behind for the code
  // that follows, so renaming one of these means changing both scripts. The marker in refuse has
  // to stay letter for letter what ReasonIn looks for at the start of a line. A job file that
  // cannot be read raises an uncaught exception, which --python-exit-code turns into a failed run.
  return QByteArrayLiteral(R"PY(
def refuse(sentence):
    print("KESK-REFUSED: " + sentence, flush=True)
    sys.exit(3)

def last_line(error):
    # An operator's error carries the whole traceback: the exception's own line says
    # what went wrong, not the frames or where the operator was called.
    lines = [line.strip() for line in str(error).splitlines()
             if line.strip() and not line[0].isspace() and "Traceback" not in line and not line.startswith("Location:")]
    return lines[-1] if lines else type(error).__name__

with open(sys.argv[sys.argv.index("--") + 1]) as f:
    job = json.load(f)
addon_utils.enable("io_mesh_stl", default_set=False)
for o in list(bpy.data.objects):
    bpy.data.objects.remove(o, do_unlink=True)
)PY");
}

}  // namespace

// The render: the parts imported from STL (millimetres, into Blender's metres), each in
// its look; the camera at the job's place, or a named view fitted to the parts' box with
// a 50 mm lens on a 36 mm sensor across the longer side; lights round the camera's view,
// or a world; Cycles with a fixed seed and no adaptive sampling; an 8-bit PNG.
QByteArray RenderScript() {
  // Colours arrive as sRGB hex while Blender's shaders work in linear light, so hex_colour
  // converts each channel: "#808080" is 128 / 255 = 0.502 and becomes about 0.216. The "Standard"
  // view transform set near the end turns it back, so a plain background keeps the colour asked
  // for; a filmic transform would shift it. Materials are kept by look kind and made at the first
  // part of that kind. Later parts of the same kind share it and their own colour, metallic and
  // roughness are not read, so one kind must carry one set of values.
  return QByteArrayLiteral(R"PY(import bpy, sys, json, math, os, time
from mathutils import Vector, Matrix
import addon_utils
)PY") + BlenderJobStart() + QByteArrayLiteral(R"PY(ask = job
scene = bpy.context.scene
mismatches = []

def linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

def hex_colour(text):
    t = text.lstrip("#")
    return tuple(linear(int(t[i:i + 2], 16) / 255.0) for i in (0, 2, 4))

def principled(name, colour, metallic, roughness):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    p = m.node_tree.nodes["Principled BSDF"]
    p.inputs["Base Color"].default_value = (*hex_colour(colour), 1.0)
    p.inputs["Metallic"].default_value = metallic
    p.inputs["Roughness"].default_value = roughness
    return m

materials = {}
objects = []
parts_out = []
for part in ask["parts"]:
    before = set(bpy.data.objects)
    try:
        bpy.ops.import_mesh.stl(filepath=part["mesh"], global_scale=0.001)
    except Exception as error:
        refuse("Blender's STL importer could not read %s: %s" % (part["shown"], last_line(error)))
    new = [o for o in bpy.data.objects if o not in before]
    triangles = sum(len(p.vertices) - 2 for o in new for p in o.data.polygons)
    if triangles == 0:
        refuse("%s holds no triangles, so there is nothing to render" % part["shown"])
    look = part["look"]
    if look["kind"] not in materials:
        materials[look["kind"]] = principled(look["kind"], look["colour"], look["metallic"], look["roughness"])
    for o in new:
        o.rotation_mode = "AXIS_ANGLE"
        o.rotation_axis_angle = (math.radians(part["angleDeg"]), 0.0, 0.0, 1.0)
        o.location = Vector(part["atMm"]) * 0.001
        o.data.materials.clear()
        o.data.materials.append(materials[look["kind"]])
        objects.append(o)
    parts_out.append({"triangles": triangles})
bpy.context.view_layer.update()

lo = Vector((1e30, 1e30, 1e30))
hi = -lo
for o in objects:
    for corner in o.bound_box:
        w = o.matrix_world @ Vector(corner)
        lo = Vector(map(min, lo, w))
        hi = Vector(map(max, hi, w))
centre = (lo + hi) / 2
radius = max((hi - lo).length / 2, 1e-6)

def basis(direction):
    d = direction.normalized()
    world_up = Vector((0, 1, 0)) if abs(d.z) > 0.9999 else Vector((0, 0, 1))
    right = d.cross(world_up).normalized()
    return d, right, right.cross(d).normalized()

def placed(obj, at, direction):
    d, right, up = basis(direction)
    obj.matrix_world = Matrix.Translation(at) @ Matrix((right, up, -d)).transposed().to_4x4()
    scene.collection.objects.link(obj)

width, height = ask["resolution"]
camera = ask["camera"]
lens = float(camera.get("lensMm", 50.0))
VIEWS = {"iso": (1, -1, 1), "top": (0, 0, 1), "front": (0, -1, 0), "right": (1, 0, 0)}
if "view" in camera:
    if camera["view"] not in VIEWS:
        refuse("the view %s is not one the engine has: iso, top, front or right" % camera["view"])
    lens = 50.0
    half_long = math.atan(18.0 / lens)
    half_short = math.atan(18.0 * min(width, height) / max(width, height) / lens)
    half_x, half_y = (half_long, half_short) if width >= height else (half_short, half_long)
    toward = Vector(VIEWS[camera["view"]]).normalized()
    d, right, up = basis(-toward)
    need = 0.0
    for i in range(8):
        c = Vector((hi.x if i & 1 else lo.x, hi.y if i & 2 else lo.y, hi.z if i & 4 else lo.z)) - centre
        depth = c.dot(-d)
        need = max(need, depth + abs(c.dot(right)) / math.tan(half_x), depth + abs(c.dot(up)) / math.tan(half_y))
    # A tenth of the picture's border is left round the part.
    eye = centre + toward * need * 1.1
    target = centre
else:
    eye = Vector(camera["atMm"]) * 0.001
    target = Vector(camera["lookAtMm"]) * 0.001
    if (target - eye).length < 1e-9:
        refuse("the camera stands on the point it looks at, so it looks nowhere")
lens_data = bpy.data.cameras.new("camera")
lens_data.lens = lens
lens_data.sensor_width = 36.0
lens_data.sensor_fit = "AUTO"
lens_data.clip_start = 1e-5
lens_data.clip_end = 1e6
cam = bpy.data.objects.new("camera", lens_data)
placed(cam, eye, target - eye)
scene.camera = cam
d, right, up = basis(target - eye)
back = -d

def area(name, offset, power, size):
    data = bpy.data.lights.new(name, "AREA")
    data.size = size
    # The same light on the part whatever its size: the power grows with the distance squared.
    data.energy = power * offset.length ** 2
    placed(bpy.data.objects.new(name, data), centre + offset, -offset)

def sun(direction_to_sun, strength):
    data = bpy.data.lights.new("sun", "SUN")
    data.energy = strength
    data.angle = math.radians(2)
    placed(bpy.data.objects.new("sun", data), centre, -direction_to_sun)

reach = radius * 4
world_ask = ask.get("world")
preset = world_ask["preset"] if world_ask else ""
seen_colour = (1.0, 1.0, 1.0)
ambient_colour = (1.0, 1.0, 1.0)
ambient = 0.25
hdri = ""
if preset in ("", "studio"):
    lighting = "studio" if preset else ask.get("lighting", "studio")
    if lighting == "studio":
        area("key", (back * 1.5 - right + up * 1.2).normalized() * reach, 14, radius * 2)
        area("fill", (back + right * 1.3 + up * 0.3).normalized() * reach, 4, radius * 3)
        area("rim", (-back * 1.5 + right * 0.5 + up).normalized() * reach, 6, radius * 2)
    elif lighting == "sun":
        sun((back - right * 0.6 + up * 1.5).normalized(), 4.0)
        ambient = 0.35
    else:
        area("above", (back * 0.5 + up * 1.5).normalized() * reach, 7, radius * 8)
        area("front", (back * 1.5 + right * 0.2).normalized() * reach, 5, radius * 8)
        ambient = 0.5
    background = ask.get("background", "#ffffff")
    if background != "transparent":
        seen_colour = hex_colour(background)
    scene.render.film_transparent = background == "transparent"
elif preset == "outdoor":
    bearing = math.radians(world_ask["sun"]["azimuthDeg"])
    elevation = math.radians(world_ask["sun"]["elevationDeg"])
    sun(Vector((math.sin(bearing) * math.cos(elevation), math.cos(bearing) * math.cos(elevation),
                math.sin(elevation))), 4.0)
    seen_colour = ambient_colour = hex_colour("#a9c8ec")
    ambient = 0.6
else:
    folder = bpy.utils.system_resource("DATAFILES", path="studiolights/world")
    have = sorted(n[:-4] for n in os.listdir(folder) if n.endswith(".exr")) if folder and os.path.isdir(folder) else []
    hdri = "courtyard" if preset == "hdri" else preset
    if hdri not in have:
        refuse("the world %s is not one this Blender has: studio, outdoor, hdri or one of its own worlds (%s)"
               % (preset, ", ".join(have) if have else "none here"))

world = bpy.data.worlds.new("world")
scene.world = world
world.use_nodes = True
nodes = world.node_tree.nodes
links = world.node_tree.links
nodes.clear()
out = nodes.new("ShaderNodeOutputWorld")
if hdri:
    texture = nodes.new("ShaderNodeTexEnvironment")
    texture.image = bpy.data.images.load(os.path.join(folder, hdri + ".exr"))
    shade = nodes.new("ShaderNodeBackground")
    links.new(texture.outputs["Color"], shade.inputs["Color"])
    links.new(shade.outputs[0], out.inputs["Surface"])
else:
    # The camera sees the background as asked; the part is lit by a dimmer world, so a
    # white background does not wash it out. A metal shows nothing of its own but what it
    # mirrors, so an even world would give every face one grey: it mirrors a studio
    # instead, a bright ceiling over a dark floor with a softbox on the key light's side,
    # so that faces turned up, towards the key and away from it each take their own tone.
    seen = nodes.new("ShaderNodeBackground")
    lit = nodes.new("ShaderNodeBackground")
    mirrored = nodes.new("ShaderNodeBackground")
    ray = nodes.new("ShaderNodeLightPath")
    glossy = nodes.new("ShaderNodeMixShader")
    mix = nodes.new("ShaderNodeMixShader")
    seen.inputs["Color"].default_value = (*seen_colour, 1.0)
    lit.inputs["Color"].default_value = (*ambient_colour, 1.0)
    lit.inputs["Strength"].default_value = ambient
    mirrored.inputs["Color"].default_value = (*ambient_colour, 1.0)
    bright = min(1.0, ambient * 3)
    direction = nodes.new("ShaderNodeTexCoord")
    unit = nodes.new("ShaderNodeVectorMath")
    unit.operation = "NORMALIZE"
    links.new(direction.outputs["Generated"], unit.inputs[0])

    def band(toward, low, high, least, most):
        facing = nodes.new("ShaderNodeVectorMath")
        facing.operation = "DOT_PRODUCT"
        links.new(unit.outputs["Vector"], facing.inputs[0])
        facing.inputs[1].default_value = tuple(toward)
        ramp = nodes.new("ShaderNodeMapRange")
        ramp.clamp = True
        links.new(facing.outputs["Value"], ramp.inputs["Value"])
        ramp.inputs["From Min"].default_value = low
        ramp.inputs["From Max"].default_value = high
        ramp.inputs["To Min"].default_value = least
        ramp.inputs["To Max"].default_value = most
        return ramp.outputs["Result"]

    ceiling = band((0.0, 0.0, 1.0), -0.4, 0.9, 0.08 * bright, 1.0 * bright)
    softbox = band((-right + up * 0.5 + back * 0.5).normalized(), 0.3, 0.95, 0.0, 1.2 * bright)
    studio = nodes.new("ShaderNodeMath")
    studio.operation = "ADD"
    links.new(ceiling, studio.inputs[0])
    links.new(softbox, studio.inputs[1])
    links.new(studio.outputs["Value"], mirrored.inputs["Strength"])
    links.new(ray.outputs["Is Glossy Ray"], glossy.inputs[0])
    links.new(lit.outputs[0], glossy.inputs[1])
    links.new(mirrored.outputs[0], glossy.inputs[2])
    links.new(ray.outputs["Is Camera Ray"], mix.inputs[0])
    links.new(glossy.outputs[0], mix.inputs[1])
    links.new(seen.outputs[0], mix.inputs[2])
    links.new(mix.outputs[0], out.inputs["Surface"])

ground = ""
if world_ask:
    ground = world_ask.get("ground", "none" if preset == "studio" else "shadow")
if ground and ground != "none":
    side = radius * 20
    mesh = bpy.data.meshes.new("ground")
    mesh.from_pydata([(centre.x + sx * side, centre.y + sy * side, lo.z) for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))],
                     [], [(0, 1, 2, 3)])
    floor = bpy.data.objects.new("ground", mesh)
    scene.collection.objects.link(floor)
    if ground == "shadow":
        floor.is_shadow_catcher = True
    else:
        floor.data.materials.append(principled(ground, "#4a7a2e" if ground == "grass" else "#9a9a96", 0.0, 0.95))

scene.render.engine = "CYCLES"
cycles = scene.cycles
cycles.samples = ask["samples"]
cycles.use_adaptive_sampling = False
cycles.seed = 0
cycles.use_denoising = False
prefs = bpy.context.preferences.addons["cycles"].preferences
asked_device = ask.get("device", "cpu")
used = []
kind = "CPU"
if asked_device != "cpu":
    try:
        prefs.compute_device_type = asked_device.upper()
        prefs.get_devices()
        used = [dv for dv in prefs.devices if dv.type == asked_device.upper()]
    except (TypeError, ValueError):
        used = []
    if used:
        for dv in prefs.devices:
            dv.use = dv.type == asked_device.upper()
        cycles.device = "GPU"
        kind = asked_device.upper()
    else:
        mismatches.append("%s was asked for and this Blender finds no %s device, so Cycles ran on the CPU"
                          % (asked_device, asked_device))
if kind == "CPU":
    cycles.device = "CPU"
    prefs.compute_device_type = "NONE"
    prefs.get_devices()
    used = [dv for dv in prefs.devices if dv.type == "CPU"]
denoised = False
if ask.get("denoise"):
    import _cycles
    if getattr(_cycles, "with_openimagedenoise", False):
        cycles.use_denoising = True
        cycles.denoiser = "OPENIMAGEDENOISE"
        denoised = True
    else:
        mismatches.append("denoising was asked for and this Blender was built without a denoiser, so the picture "
                          "is not denoised")
scene.render.resolution_x = width
scene.render.resolution_y = height
scene.render.resolution_percentage = 100
scene.view_settings.view_transform = "Standard"
scene.view_settings.look = "None"
image = scene.render.image_settings
image.file_format = "PNG"
image.color_depth = "8"
image.color_mode = "RGBA" if scene.render.film_transparent else "RGB"
scene.render.filepath = os.path.abspath(ask["picture"])
started = time.perf_counter()
bpy.ops.render.render(write_still=True)
seconds = time.perf_counter() - started
facts = {
    "blender": bpy.app.version_string,
    "triangles": sum(p["triangles"] for p in parts_out),
    "parts": parts_out,
    # Blender keeps places in single precision: a tenth of a micrometre is all they hold.
    "camera": {"atMm": [round(v * 1000, 4) for v in eye], "lookAtMm": [round(v * 1000, 4) for v in target],
               "lensMm": lens},
    "renderSeconds": seconds,
    "device": {"cycles": kind, "used": [dv.name for dv in used]},
    "denoised": denoised,
    "hdri": hdri,
    "mismatches": mismatches,
}
if kind == "CPU":
    facts["device"]["threads"] = scene.render.threads
with open(ask["facts"], "w") as f:
    json.dump(facts, f)
)PY");
}

// The mesh edit: the mesh imported in millimetres as they are, each step a Blender
// modifier applied in turn (a boolean's tool imported and placed first), the mesh read
// after each, and the result written as a binary STL.
QByteArray MeshScript() {
  // Lengths stay in millimetres as plain Blender units, so the volumes, areas and voxel sizes need
  // no conversion; a scale on import or export would break that. reading() works on a bmesh copy,
  // so triangulating it does not change the object, and the copy must be freed by hand. Closed
  // means that every edge has exactly two faces. A 10 mm cube reads as 12 triangles, closed, 1000
  // mm3 and 600 mm2. A mesh left without faces, as after intersecting bodies that do not touch,
  // has no volume, area or box in its reading.
  return QByteArrayLiteral(R"PY(import bpy, bmesh, sys, json
from mathutils import Vector
import addon_utils
)PY") + BlenderJobStart() + QByteArrayLiteral(R"PY(

def imported(path, shown):
    before = set(bpy.data.objects)
    try:
        bpy.ops.import_mesh.stl(filepath=path, global_scale=1.0)
    except Exception as error:
        refuse("Blender's STL importer could not read %s: %s" % (shown, last_line(error)))
    new = [o for o in bpy.data.objects if o not in before]
    if len(new) != 1 or len(new[0].data.polygons) == 0:
        refuse("%s holds no triangles, so there is nothing to edit" % shown)
    return new[0]

def reading(o):
    bm = bmesh.new()
    bm.from_mesh(o.data)
    bm.transform(o.matrix_world)
    bmesh.ops.triangulate(bm, faces=bm.faces[:])
    r = {"triangles": len(bm.faces),
         "closed": len(bm.faces) > 0 and all(len(e.link_faces) == 2 for e in bm.edges)}
    if bm.faces:
        r["volumeMm3"] = abs(bm.calc_volume(signed=True))
        r["areaMm2"] = sum(f.calc_area() for f in bm.faces)
        r["bboxMm"] = {"min": [min(v.co[i] for v in bm.verts) for i in range(3)],
                       "max": [max(v.co[i] for v in bm.verts) for i in range(3)]}
    bm.free()
    return r

target = imported(job["mesh"], job["shown"])
before = reading(target)
steps = []
for number, op in enumerate(job["ops"], 1):
    kind = op["op"]
    tool = None
    if kind == "decimate":
        m = target.modifiers.new("step", "DECIMATE")
        m.decimate_type = "COLLAPSE"
        m.ratio = op["ratio"]
    elif kind == "remesh":
        m = target.modifiers.new("step", "REMESH")
        m.mode = "VOXEL"
        m.voxel_size = op["voxelMm"]
    elif kind == "smooth":
        m = target.modifiers.new("step", "SMOOTH")
        m.factor = op["factor"]
        m.iterations = op["iterations"]
    elif kind == "subdivide":
        m = target.modifiers.new("step", "SUBSURF")
        m.levels = op["levels"]
        m.render_levels = op["levels"]
        m.subdivision_type = "SIMPLE" if op["kind"] == "simple" else "CATMULL_CLARK"
    else:
        tool = imported(op["toolMesh"], op["with"])
        tool.location = Vector(op["atMm"])
        bpy.context.view_layer.update()
        m = target.modifiers.new("step", "BOOLEAN")
        m.object = tool
        m.solver = "EXACT"
        m.operation = {"difference": "DIFFERENCE", "union": "UNION", "intersect": "INTERSECT"}[op["operation"]]
    bpy.context.view_layer.objects.active = target
    bpy.ops.object.modifier_apply(modifier=m.name)
    step = {"after": reading(target)}
    if tool is not None:
        step["tool"] = reading(tool)
        bpy.data.objects.remove(tool, do_unlink=True)
    steps.append(step)
    print("KESK-STEP: %d" % number, flush=True)
for o in bpy.data.objects:
    o.select_set(o == target)
bpy.ops.export_mesh.stl(filepath=job["output"], use_selection=True, ascii=False, global_scale=1.0)
with open(job["facts"], "w") as f:
    json.dump({"blender": bpy.app.version_string, "before": before, "steps": steps, "after": reading(target)}, f)
)PY");
}

}  // namespace BlenderRun
