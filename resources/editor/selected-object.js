
function qvSelectedObject() {
  var s = window.getSelection();
  if (!s || s.rangeCount !== 1) return null;
  var r = s.getRangeAt(0);
  if (r.startContainer !== r.endContainer || r.startContainer.nodeType !== 1 ||
      r.endOffset - r.startOffset !== 1) return null;
  var n = r.startContainer.childNodes[r.startOffset];
  if (!n || n.nodeType !== 1) return null;
  return /^(IMG|HR|TABLE|IFRAME|OBJECT|EMBED|VIDEO|AUDIO|CANVAS|SVG|INPUT|BUTTON|SELECT|TEXTAREA)$/i
      .test(n.nodeName) ? n : null;
}
