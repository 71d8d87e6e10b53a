
(function(html) {
  if (qvSelectedObject()) return 'object';
  var s = window.getSelection();
  if (s.rangeCount === 0) {
    var end = document.createRange();
    end.selectNodeContents(document.body);
    end.collapse(false);
    s.addRange(end);
  }
  var r = s.getRangeAt(0);
  var parsed = document.createElement('template');
  parsed.innerHTML = html;
  // A lone text would be put into a link that ends at the caret; in a span it goes beside
  // the link, as markup does, and the command drops the span, which says nothing.
  var markup = parsed.content.querySelector('*') ? html : '<span>' + html + '</span>';
  var around = [];
  for (var n = r.startContainer; n; n = n.parentNode) around.push(n);

  var root = null, body = document.body;
  if (body && body !== r.commonAncestorContainer && body.contains(r.commonAncestorContainer) &&
      !parsed.content.querySelector('address,article,aside,blockquote,center,dd,div,dl,dt,' +
      'fieldset,figure,footer,form,h1,h2,h3,h4,h5,h6,header,hr,li,main,nav,ol,p,pre,section,' +
      'table,ul')) {
    for (var b = r.commonAncestorContainer; b !== body; b = b.parentNode) {
      if (b.nodeType !== 1) continue;
      var display = getComputedStyle(b).display;
      if (display !== 'contents' && !/^inline/.test(display)) { root = b; break; }
    }
  }
  var held = [];
  function hold(element, value) {
    held.push([element, element.getAttribute('contenteditable')]);
    element.setAttribute('contenteditable', value);
  }
  var inserted;
  try {
    if (root) {
      hold(body, 'false');
      hold(root, 'true');
    }
    inserted = document.execCommand('insertHTML', false, markup);
  } finally {
    for (var i = held.length - 1; i >= 0; --i) {
      if (held[i][1] === null) held[i][0].removeAttribute('contenteditable');
      else held[i][0].setAttribute('contenteditable', held[i][1]);
    }
  }
  if (!inserted) return 'failed';

  // The command leaves the caret at the end of the fragment's last text, inside its <sub> or
  // link: it goes after the fragment's last node, where the next insert belongs.
  if (s.rangeCount === 1 && s.isCollapsed) {
    var c = s.getRangeAt(0), node = c.endContainer, after = null;
    var atEnd = c.endOffset === (node.nodeType === 3 ? node.length : node.childNodes.length);
    while (atEnd && node.parentNode && around.indexOf(node) < 0) {
      after = node;
      atEnd = node === node.parentNode.lastChild;
      node = node.parentNode;
    }
    if (after) {
      c.setStartAfter(after);
      c.collapse(true);
      s.removeAllRanges();
      s.addRange(c);
    }
  }
  return 'done';
})
